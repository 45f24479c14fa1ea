// The keyboard: keyboard events named as the PC's keys (as in the replay's key scripts), the
// queue the live tour takes them from, the queue of the player's requests (its bar, taps, the
// embedding page), and the live tour's one wait, which either ends.

// Tab is left out: it moves the focus among the page's controls, and the tour takes no TAB.
const NAMED_KEYS = {
  Enter: 'ENTER',
  Escape: 'ESC',
  Backspace: 'BKSP',
  ArrowUp: 'UP',
  ArrowDown: 'DOWN',
  ArrowLeft: 'LEFT',
  ArrowRight: 'RIGHT',
  PageUp: 'PGUP',
  PageDown: 'PGDN',
  Home: 'HOME',
  End: 'END',
  Insert: 'INS',
  Delete: 'DEL',
};
// Left to the browser: reloading and full screen (F12 opens the chapter list, as in the terminal).
const BROWSER_KEYS = new Set(['F5', 'F11']);

const keys = {
  queue: [],
  requests: [], // the player's requests in their text form ("back", "chapter 3", ...)
  waiter: null, // { resolve, onKey, timer, deadlineMs } while the tour waits
  // What a wait with a deadline waits for besides it (describe.js's spoken description): a
  // promise, or null when the deadline alone ends it.
  deadlineHold: () => null,
};

// The PC key of a keyboard event, named as in the replay's key scripts, or null.
export function pcKey(event) {
  if (event.ctrlKey || event.metaKey) return null;
  if (event.altKey) {
    const letter = /^Key([A-Z])$/.exec(event.code);
    return letter ? `ALT-${letter[1]}` : null;
  }
  if (NAMED_KEYS[event.key]) return NAMED_KEYS[event.key];
  if (/^F([1-9]|1[0-2])$/.test(event.key)) return BROWSER_KEYS.has(event.key) ? null : event.key;
  if (event.key.length === 1 && event.key.charCodeAt(0) >= 32 && event.key.charCodeAt(0) < 127) {
    return event.key;
  }
  return null;
}

// Calls onEvent for every key press (a gesture that may start the sound) and onKey with the PC
// key of those that are one, whose default action the page then takes over; those that
// pageKeeps(event) claims (a key on a control, the page's own keys) are left to the page.
export function listenForKeys({ onEvent, onKey, pageKeeps = () => false }) {
  document.addEventListener('keydown', (event) => {
    onEvent();
    if (pageKeeps(event)) return;
    const key = pcKey(event);
    if (key === null) return;
    event.preventDefault();
    onKey(key);
  });
}

export function queueKey(key) {
  keys.queue.push(key);
  if (keys.waiter && keys.waiter.onKey) wake();
}

export const takeKey = () => keys.queue.shift() || null;

export function queueRequest(request) {
  keys.requests.push(request);
  if (keys.waiter && keys.waiter.onKey) wake();
}

export const takeRequest = () => keys.requests.shift() || null;
export const inputHeld = () => keys.queue.length > 0 || keys.requests.length > 0;
// The tour waits for input with no time limit and nothing is held (the tests' sign of a pause).
export const waitingForInput = () =>
  keys.waiter !== null && keys.waiter.onKey && keys.waiter.deadlineMs < 0 && !inputHeld();

export function holdDeadlines(hold) {
  keys.deadlineHold = hold;
}

// The deadline of the waiter's wait has passed: it ends, once what holds it has ended.
function deadlineReached(waiter) {
  const hold = keys.deadlineHold();
  if (!hold) return wake();
  const end = () => {
    if (keys.waiter === waiter) wake();
  };
  hold.then(end, end);
}

function wake() {
  if (!keys.waiter) return;
  const { resolve, timer } = keys.waiter;
  keys.waiter = null;
  clearTimeout(timer);
  resolve();
}

// The live tour's wait: settles once a key is queued (when onKey) or the page's clock
// (performance.now) reaches deadlineMs (never when negative).
export function waitForKeyOrDeadline(deadlineMs, onKey) {
  if (onKey && inputHeld()) return Promise.resolve();
  return new Promise((resolve) => {
    const waiter = { resolve, onKey, timer: 0, deadlineMs };
    keys.waiter = waiter;
    if (deadlineMs >= 0)
      waiter.timer = setTimeout(
        () => deadlineReached(waiter),
        Math.max(0, deadlineMs - performance.now()),
      );
  });
}
