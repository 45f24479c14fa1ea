// What the player's controls share: the requests they make of the page, the page's options, the
// guided path and the viewer's last status as the program gave them, and whether the tour has
// ended. The viewer in the program keeps what the controls show; they only ask it, as requests,
// or type keys as the keyboard does.

export const player = {
  // { startAgain(startPause), setSound(on), setShape(mode), request(text), pressKey(key) }
  actions: null,
  // { shape, replay, embed, autoMs (null: not known yet), virtualTime, waitingForInput() }
  options: null,
  path: null, // { chapters, steps } from the program
  status: null, // the viewer's last status
  ended: false,
};

export function setUpPlayer(actions, options) {
  Object.assign(player, { actions, options });
}
