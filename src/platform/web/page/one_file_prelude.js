// The one-file page's prelude: nothing can be fetched from file://, so the page's fetches of its
// files, its sound worklet and the program's wasm are answered from the files embedded above.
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
      if (Object.hasOwn(orvaEmbeddedFiles, name))
        url = URL.createObjectURL(new Blob([bytes(name)], { type: 'text/javascript' }));
      return addModule.call(this, url, options);
    };
  }
  // The program's loader, defined by the script after this one, gets its wasm handed over.
  let loader = null;
  Object.defineProperty(window, 'createOrvaModule', {
    configurable: true,
    get: () => loader && ((options = {}) => {
      options.wasmBinary = bytes('orvademo.wasm');
      return loader(options);
    }),
    set: (value) => { loader = value; },
  });
})();
