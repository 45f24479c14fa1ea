// The screen as text: page 0's 25 rows as Unicode, and the text view that shows them as real,
// selectable text in a monospace font in place of the canvas (?text, or its control).

const COLUMNS = 80,
  ROWS = 25;

const text = {
  view: null, // the region holding the text view
  lines: null, // its <pre>
  stage: null,
  characters: null, // code page 437 code -> character
  rows: Array(ROWS).fill(''),
  shown: '',
  on: false,
};

export function setUpTextView({ view, lines, stage }) {
  Object.assign(text, { view, lines, stage });
}

export function setCharacters(characters) {
  text.characters = characters;
}

// The rows of a page (character then attribute byte per cell), blanks at their ends dropped.
export function screenRows(page) {
  const rows = [];
  for (let row = 0; row < ROWS; ++row) {
    let line = '';
    for (let column = 0; column < COLUMNS; ++column)
      line += text.characters[page[2 * (row * COLUMNS + column)]];
    rows.push(line.trimEnd());
  }
  return rows;
}

// The rows shown now.
export const currentRows = () => text.rows;

export function present(page) {
  if (!text.characters) return;
  text.rows = screenRows(page);
  const joined = text.rows.join('\n');
  // Text changes only: a colour change or a blink leaves the text and any selection in it alone.
  if (joined !== text.shown) {
    text.shown = joined;
    text.lines.textContent = joined;
  }
}

export const textViewShown = () => text.on;

// The text view stands in the stage where the canvas was; the canvas stays for everyone else.
export function showTextView(on) {
  text.on = on;
  text.view.hidden = !on;
  text.stage.classList.toggle('text-shown', on);
}
