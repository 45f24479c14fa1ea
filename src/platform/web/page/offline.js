// Registers the page's service worker, which keeps its files for visits without the network.
// page_start.js loads this after the first screen is shown; only a served page can be kept (a
// page opened from disk has nothing to keep it for).
if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
  const register = () => {
    navigator.serviceWorker
      .register('service-worker.js')
      .catch((failure) => console.warn('the page is not kept for offline visits:', failure));
    // The worker keeps some files only once a page has used them (a language's catalogue): it
    // hears of every file this page loads, those loaded before it answered for the page too.
    navigator.serviceWorker.ready.then((registration) => {
      new PerformanceObserver((entries) => {
        const used = entries.getEntries().map((entry) => entry.name);
        registration.active?.postMessage({ used });
      }).observe({ type: 'resource', buffered: true });
    });
  };
  // After the page's own loading, which it would otherwise compete with.
  if (document.readyState === 'complete') register();
  else addEventListener('load', register, { once: true });
}
