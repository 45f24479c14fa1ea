// The page's controls under the screen: the status line, "Start again", sound on or off, the
// picture's shape (exact pixels or the monitor's 4:3) and full screen. Each control is a button
// in the bar; the page hands in what a control does and asks the bar to show the tour's state.

const controls = {
  bar: null, status: null, again: null, sound: null, shape: null, full: null, frame: null,
  actions: { startAgain: () => {}, setSound: () => {}, setShape: () => {} },
  shape_: 'exact',
};

const SHAPE_LABELS = { exact: 'Exact pixels', '4:3': 'Monitor 4:3' };

// elements: { frame, bar, status, again, sound, shape, full }; actions: { startAgain(),
// setSound(on), setShape(mode) }; shape: the picture's shape to begin with.
export function setUpControls(elements, actions, shape) {
  Object.assign(controls, elements, { actions, shape_: shape });
  controls.again.addEventListener('click', () => actions.startAgain());
  controls.sound.addEventListener('click', () => {
    const on = controls.sound.getAttribute('aria-pressed') !== 'true';
    showSound(on);
    actions.setSound(on);
  });
  controls.shape.addEventListener('click', () => {
    controls.shape_ = controls.shape_ === 'exact' ? '4:3' : 'exact';
    showShape();
    actions.setShape(controls.shape_);
  });
  controls.full.addEventListener('click', toggleFullScreen);
  showShape();
}

function showSound(on) {
  controls.sound.textContent = on ? 'Sound on' : 'Sound off';
  controls.sound.setAttribute('aria-pressed', String(on));
}

// The button names the shape shown and is pressed in the 4:3 mode.
function showShape() {
  controls.shape.textContent = SHAPE_LABELS[controls.shape_];
  controls.shape.setAttribute('aria-pressed', String(controls.shape_ === '4:3'));
}

// Full screen holds the screen alone, in the shape chosen, centred on black.
function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else controls.frame.requestFullscreen();
}

export function showStatus(text) {
  controls.status.textContent = text;
}

export function offerStartAgain(offered) {
  controls.again.hidden = !offered;
}

// Whether the speaker sounds, and how often it started (the tests read them).
export function showSpeaker(sounding) {
  const { dataset } = controls.sound;
  dataset.speaker = sounding ? 'sounding' : 'quiet';
  if (sounding) dataset.sounded = String(Number(dataset.sounded || 0) + 1);
}
