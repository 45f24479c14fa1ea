// Whether the viewer has keys to press: a screen used by touch alone (its only pointer coarse)
// has none until a key is pressed, which shows a keyboard whatever the pointer. Until then it is
// told of taps and the bar's buttons rather than of keys it does not have.
const seen = { key: false };

const touchAlone = () =>
  typeof matchMedia === 'function' &&
  matchMedia('(pointer: coarse)').matches &&
  !matchMedia('(any-pointer: fine)').matches;

if (typeof addEventListener === 'function') {
  addEventListener(
    'keydown',
    () => {
      seen.key = true;
    },
    { capture: true, once: true },
  );
}

export const keysAtHand = () => seen.key || !touchAlone();
