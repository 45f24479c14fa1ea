// Gestures on the screen: a tap, and a swipe to either side. Touch and a mouse's click alike; a
// swipe must travel at least SWIPE_PX mostly sideways.

const SWIPE_PX = 40;

const touch = { start: null };

// handlers: { onGesture() before any (a gesture may start the sound), tap(), swipeLeft(),
// swipeRight() }.
export function listenForGestures(area, handlers) {
  const ended = (x, y) => {
    const { start } = touch;
    touch.start = null;
    if (!start) return;
    handlers.onGesture();
    const dx = x - start.x,
      dy = y - start.y;
    if (Math.abs(dx) >= SWIPE_PX && Math.abs(dx) > 2 * Math.abs(dy)) {
      if (dx > 0) handlers.swipeRight();
      else handlers.swipeLeft();
    } else if (Math.abs(dx) < SWIPE_PX / 2 && Math.abs(dy) < SWIPE_PX / 2) {
      handlers.tap();
    }
  };
  area.addEventListener(
    'touchstart',
    (event) => {
      const [point] = event.changedTouches;
      touch.start = { x: point.clientX, y: point.clientY };
    },
    { passive: true },
  );
  area.addEventListener('touchend', (event) => {
    const [point] = event.changedTouches;
    // No click follows: the touch was the gesture.
    if (event.cancelable) event.preventDefault();
    ended(point.clientX, point.clientY);
  });
  area.addEventListener('touchcancel', () => {
    touch.start = null;
  });
  area.addEventListener('mousedown', (event) => {
    if (event.button === 0) touch.start = { x: event.clientX, y: event.clientY };
  });
  area.addEventListener('mouseup', (event) => {
    if (event.button === 0) ended(event.clientX, event.clientY);
  });
}
