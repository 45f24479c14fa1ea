// The page in a frame (?embed) answers its parent's messages { orvademo: 'play' | 'pause' |
// 'status' | 'goto', label } and tells it { orvademo: 'status', ...status } at every change and
// { orvademo: 'ended', fatal } at the end.
import { player } from './player_state.js';
import { pauseOfLabel } from './address.js';

export function setUpEmbedding() {
  addEventListener('message', embeddingMessage);
}

function embeddingMessage(event) {
  if (event.source !== parent || parent === window || !event.data || typeof event.data !== 'object')
    return;
  const { actions, status, path, ended } = player;
  const { orvademo: command, label } = event.data;
  if (command === 'play') actions.request('play');
  else if (command === 'pause') actions.request('pause');
  else if (command === 'status' && status) tellEmbedder({ event: 'status', ...status });
  else if (command === 'goto' && path) {
    const pause = pauseOfLabel(path, label);
    if (pause === 0) return;
    if (ended) actions.startAgain(pause);
    else actions.request(`goto ${pause}`);
  }
}

export function tellEmbedder({ event, ...detail }) {
  if (parent === window) return;
  parent.postMessage({ orvademo: event, ...detail }, '*');
}
