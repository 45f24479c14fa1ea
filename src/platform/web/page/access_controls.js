// The bar's controls for reading and watching the screen another way: the text view in place of
// the canvas, "Read the screen" (also Alt+Shift+R) for a screen reader, and the blink on or off.

const access = { text: null, read: null, blink: null };

// elements: { text, read, blink }; actions: { showText(on), readScreen(), setBlinking(on) };
// textShown: whether the text view is shown to begin with.
export function setUpAccessControls(elements, actions, textShown) {
  Object.assign(access, elements);
  access.text.addEventListener('click', () => {
    const on = access.text.getAttribute('aria-pressed') !== 'true';
    showPressed(access.text, on);
    actions.showText(on);
  });
  access.read.addEventListener('click', () => actions.readScreen());
  access.blink.addEventListener('click', () => {
    const on = access.blink.getAttribute('aria-pressed') !== 'true';
    showBlinking(on);
    actions.setBlinking(on);
  });
  showPressed(access.text, textShown);
}

function showPressed(button, on) {
  button.setAttribute('aria-pressed', String(on));
}

// The button is pressed while the blinking cells blink.
export function showBlinking(on) {
  showPressed(access.blink, on);
}

// The page's own key: Alt+Shift+R reads the whole screen (whatever has the focus).
export function isReadScreenKey(event) {
  return (
    event.altKey && event.shiftKey && !event.ctrlKey && !event.metaKey && event.code === 'KeyR'
  );
}
