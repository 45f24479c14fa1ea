// The one-file page's prelude: nothing can be fetched from file://, so the page's fetches of its
// files (the program's wasm among them) and its sound worklet are answered from the files
// embedded above.
(() => {
  const bytes = (name) => Uint8Array.from(atob(orvaEmbeddedFiles[name]), (c) => c.charCodeAt(0));
  const pageFetch = window.fetch.bind(window);
  window.fetch = (resource, options) => {
    const name = String(resource);
    if (Object.hasOwn(orvaEmbeddedFiles, name)) return Promise.resolve(new Response(bytes(name)));
    return pageFetch(resource, options);
  };
  if (window.AudioWorklet) {
    const addModule = AudioWorklet.prototype.addModule;
    AudioWorklet.prototype.addModule = function (url, options) {
      const name = String(url);
      // A data: address: a blob: one would have the file's opaque origin, which the worklet's
      // module loading refuses as cross-origin.
      if (Object.hasOwn(orvaEmbeddedFiles, name))
        url = `data:text/javascript;base64,${orvaEmbeddedFiles[name]}`;
      return addModule.call(this, url, options);
    };
  }
})();
