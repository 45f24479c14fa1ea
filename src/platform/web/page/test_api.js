// For the tests and the benchmark (window.orvaplayer): the viewer's status, whether the tour
// waits for input, whether it has ended, and what the page adds (the screen shown, the record,
// the stacks at the waits, the path, how many runs began, ...).
import { player } from './player_state.js';

export function offerTestApi(more) {
  window.orvaplayer = {
    status: () => player.status,
    waiting: () => !player.ended && player.options.waitingForInput(),
    ended: () => player.ended,
    ...more,
  };
}
