// The PC speaker through Web Audio: an audio worklet running the terminal's tone synthesiser,
// started on the first gesture and suspended while nothing sounds.

const sound = {
  audio: null, // the AudioContext, once a gesture allowed it
  speaker: null, // the worklet node running the tone synthesiser
  on: true,
  pendingTones: [], // tones that came while the worklet was loading
  quietTimer: 0,
  lastToneEnd: 0, // performance.now() time the last tone ends
  onSounding: () => {},
};

// listener(sounding) hears each start and stop of the speaker's output.
export function listenToSpeaker(listener) {
  sound.onSounding = listener;
}

export async function startSound() {
  if (sound.audio || !window.AudioContext) return;
  const audio = new AudioContext({ latencyHint: 'interactive' });
  sound.audio = audio;
  try {
    const bytes = await (await fetch('tone_synth.wasm')).arrayBuffer();
    await audio.audioWorklet.addModule('tone_worklet.js');
    const speaker = new AudioWorkletNode(audio, 'pc-speaker', {
      numberOfInputs: 0,
      outputChannelCount: [1],
      processorOptions: { wasm: bytes, sampleRate: audio.sampleRate },
    });
    speaker.connect(audio.destination);
    speaker.port.onmessage = (event) => {
      if (event.data.type === 'sounding') sound.onSounding(event.data.sounding);
    };
    sound.speaker = speaker;
    for (const tone of sound.pendingTones.splice(0)) speaker.port.postMessage(tone);
    settleAudio();
  } catch (failure) {
    console.warn('no sound:', failure);
    sound.speaker = null;
  }
}

// The audio thread runs only while a tone sounds or is about to.
function settleAudio() {
  const { audio } = sound;
  if (!audio) return;
  clearTimeout(sound.quietTimer);
  const left = sound.lastToneEnd - performance.now();
  if (sound.on && left > -250) {
    if (audio.state === 'suspended') audio.resume();
    sound.quietTimer = setTimeout(settleAudio, Math.max(left, 0) + 300);
  } else {
    // A moment more, so that the fade-out of a stopped tone is rendered and the synthesiser is idle.
    sound.quietTimer = setTimeout(() => {
      if (audio.state === 'running') audio.suspend();
    }, 100);
  }
}

export function soundTone(hz, startUs, durationUs) {
  sound.lastToneEnd = Math.max(sound.lastToneEnd, (startUs + durationUs) / 1000);
  if (!sound.on) return;
  const message = { type: 'tone', hz, startUs, durationUs, nowUs: performance.now() * 1000 };
  if (sound.speaker) sound.speaker.port.postMessage(message);
  else if (sound.audio) sound.pendingTones.push(message);
  settleAudio();
}

export function stopTones() {
  sound.pendingTones.length = 0;
  if (sound.speaker) sound.speaker.port.postMessage({ type: 'stop' });
}

export function setSoundOn(on) {
  sound.on = on;
  if (!on) stopTones();
  settleAudio();
}

// The tour stopped: nothing more will sound.
export function silence() {
  sound.lastToneEnd = 0;
  settleAudio();
}
