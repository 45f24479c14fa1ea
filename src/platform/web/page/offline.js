// Registers the page's service worker, which keeps its files for visits without the network;
// after the page has loaded, so that it never delays the first screen.
if ('serviceWorker' in navigator) {
  addEventListener('load', () => {
    navigator.serviceWorker.register('service-worker.js')
      .catch((failure) => console.warn('the page is not kept for offline visits:', failure));
  });
}
