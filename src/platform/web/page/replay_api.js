// Replay mode (?virtual&clock=...): the tour on the virtual clock, fed by window.orvademo.type and
// recorded for window.orvademo.state, which tests compare with the native replay.
//
// The record keeps the latest SNAPSHOTS_KEPT snapshots (and TONES_KEPT tones, COMMANDS_KEPT
// commands), so that a run of any length holds bounded memory; state() gives the kept ones and
// how many came in all, and state({ snapshots: n, ... }) only those from number n on, so that a
// reader that asks as it goes sees every one.

export const SNAPSHOTS_KEPT = 1000,
  TONES_KEPT = 20000,
  COMMANDS_KEPT = 1000;

// The latest `limit` items of a list that grows for ever, numbered from 0 as they came.
class RecentLog {
  constructor(limit) {
    this.limit = limit;
    this.items = [];
    this.dropped = 0;
  }

  get count() {
    return this.dropped + this.items.length;
  }

  push(item) {
    this.items.push(item);
    // Dropped in batches, so that a push costs the same however long the run.
    if (this.items.length >= 2 * this.limit) {
      const drop = this.items.length - this.limit;
      this.items.splice(0, drop);
      this.dropped += drop;
    }
  }

  // The kept items from number `from` on, and the number of the first.
  since(from) {
    const first = Math.max(from, this.count - this.limit, this.dropped);
    return { first, items: this.items.slice(first - this.dropped) };
  }
}

const replay = {
  status: 'running', // running, waiting (for type()), ended or fatal
  message: '',
  snapshots: new RecentLog(SNAPSHOTS_KEPT),
  tones: new RecentLog(TONES_KEPT),
  commands: new RecentLog(COMMANDS_KEPT),
  captions: new RecentLog(TONES_KEPT),
  typedAhead: '', // keys given while the tour was running
  giveKeys: null, // resolves the tour's wait for more keys
  probe: false,
  waitStacks: new Set(),
  isValidScript: () => false,
  finalScreen: () => new Uint8Array(0),
};

function base64(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  return btoa(text);
}

const api = {
  type(script) {
    if (replay.status === 'ended' || replay.status === 'fatal')
      throw new Error('the tour has stopped');
    const text = String(script);
    if (!replay.isValidScript(text)) throw new Error(`not a key script: ${JSON.stringify(text)}`);
    replay.status = 'running';
    if (replay.giveKeys) {
      const give = replay.giveKeys;
      replay.giveKeys = null;
      give(text);
    } else {
      replay.typedAhead = replay.typedAhead ? `${replay.typedAhead},${text}` : text;
    }
  },
  status: () => replay.status,
  state(from = {}) {
    const snapshots = replay.snapshots.since(from.snapshots || 0);
    const tones = replay.tones.since(from.tones || 0);
    const commands = replay.commands.since(from.commands || 0);
    const captions = replay.captions.since(from.captions || 0);
    return {
      status: replay.status,
      message: replay.message,
      snapshots: snapshots.items.map(base64),
      final: base64(replay.finalScreen()),
      tones: tones.items.map((tone) => tone.slice()),
      commands: commands.items.slice(),
      captions: captions.items.map((caption) => caption.slice()),
      first: {
        snapshots: snapshots.first,
        tones: tones.first,
        commands: commands.first,
        captions: captions.first,
      },
      count: {
        snapshots: replay.snapshots.count,
        tones: replay.tones.count,
        commands: replay.commands.count,
        captions: replay.captions.count,
      },
    };
  },
  snapshotsKept: SNAPSHOTS_KEPT,
  waitStacks: () => [...replay.waitStacks].sort(),
};

// isValidScript(text): whether the program takes the whole text as a key script;
// finalScreen(): the page shown. keyName: the PC key of a keyboard event, for the tests.
export function offerReplayApi({ isValidScript, finalScreen, keyName, probe }) {
  Object.assign(replay, { isValidScript, finalScreen, probe });
  // ?virtual&probe: the names of the program's functions on the stack at every wait, for the
  // build's list of functions that may suspend.
  if (probe) Error.stackTraceLimit = 1000;
  window.orvademo = { ...api, keyName };
}

// The player on its virtual clock records its tones and commands here too (window.orvaplayer).
export const recordState = (from) => api.state(from);
export const waitStackNames = () => api.waitStacks();
export function probeWaits(on) {
  replay.probe = on;
  if (on) Error.stackTraceLimit = 1000;
}

export function recordSnapshot(page) {
  replay.snapshots.push(page);
}
export function recordTone(startMs, hz, ticks) {
  replay.tones.push([startMs, hz, ticks]);
}
export function recordCommand(line) {
  replay.commands.push(line);
}
// A caption as it comes to stand: one told at the same moment as the one before replaces it.
export function recordCaption(fromMs, text) {
  const { items } = replay.captions;
  const last = items[items.length - 1];
  if (last && last[0] === fromMs) items.pop();
  const before = items[items.length - 1];
  if (!before || before[1] !== text) replay.captions.push([fromMs, text]);
}

export function replayStopped(status, message) {
  replay.status = status;
  replay.message = message;
}

// The replay's wait: settles with more keys (in the key script's syntax) once type() gives them.
export function waitForMoreKeys() {
  if (replay.typedAhead) {
    const script = replay.typedAhead;
    replay.typedAhead = '';
    return Promise.resolve(script);
  }
  replay.status = 'waiting';
  return new Promise((resolve) => {
    replay.giveKeys = resolve;
  });
}

export function noteWait() {
  if (!replay.probe) return;
  for (const line of new Error().stack.split('\n')) {
    const frame = /^\s*at (.*) \(\S*:wasm-function\[\d+\]/.exec(line);
    if (frame) replay.waitStacks.add(frame[1]);
  }
}
