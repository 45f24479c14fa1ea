// The PC speaker on the audio thread: the terminal's tone synthesiser (tone_synth.wasm) renders
// every block, so the page plays the same band-limited square wave with the same sample-exact
// tone boundaries and joins.
'use strict';

// Tones placed after silence start this far ahead of the render position, in seconds, so that
// the message that brings them is always in time.
const LEAD_SECONDS = 0.03;

class PcSpeaker extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const { wasm, sampleRate: rate } = options.processorOptions;
    const imports = {
      env: { emscripten_notify_memory_growth: () => {} },
      wasi_snapshot_preview1: {
        proc_exit: (code) => {
          throw new Error(`tone synthesiser exit ${code}`);
        },
      },
    };
    const instance = new WebAssembly.Instance(new WebAssembly.Module(wasm), imports);
    this.synth = instance.exports;
    if (this.synth._initialize) this.synth._initialize();
    this.speaker = this.synth.speaker_create(rate);
    this.lead = Math.round(LEAD_SECONDS * rate);
    this.sounding = false;
    this.port.onmessage = (event) => this.receive(event.data);
  }

  receive(message) {
    if (message.type === 'tone') {
      this.synth.speaker_tone(
        this.speaker,
        message.hz,
        message.startUs,
        message.durationUs,
        message.nowUs,
        this.lead,
      );
    } else if (message.type === 'stop') {
      this.synth.speaker_stop(this.speaker);
    }
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    const at = this.synth.speaker_render(this.speaker, out.length);
    out.set(new Float32Array(this.synth.memory.buffer, at, out.length));
    // The page shows whether the speaker sounds (and the tests read it there).
    let sounding = false;
    for (let i = 0; i < out.length && !sounding; ++i) sounding = out[i] !== 0;
    if (sounding !== this.sounding) {
      this.sounding = sounding;
      this.port.postMessage({ type: 'sounding', sounding });
    }
    return true;
  }
}

registerProcessor('pc-speaker', PcSpeaker);
