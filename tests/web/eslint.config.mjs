// ESLint's rules for the page's scripts and the browser tests (tests/javascript_style_test.sh
// runs it from the folder the tests' modules are installed in, scripts/install-web-test-deps.sh,
// with the paths relative to the source tree).
import js from '@eslint/js';
import globals from 'globals';

const rules = {
  ...js.configs.recommended.rules,
  eqeqeq: 'error',
  'no-var': 'error',
  'prefer-const': 'error',
  'no-unused-vars': ['error', { caughtErrors: 'none' }],
};

export default [
  {
    files: ['src/platform/web/page/*.js'],
    languageOptions: { ecmaVersion: 'latest', sourceType: 'module', globals: globals.browser },
    rules,
  },
  // Classic scripts: the service worker, the one-file page's prelude (after the embedded files'
  // table), and the program's file library, which Emscripten builds into its own loader.
  {
    files: ['src/platform/web/page/service-worker.js'],
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
  },
  {
    files: ['src/platform/web/page/one_file_prelude.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, orvaEmbeddedFiles: 'readonly' },
    },
  },
  {
    files: ['src/platform/web/page/read_only_files.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        mergeInto: 'readonly',
        LibraryManager: 'readonly',
        OrvaFiles: 'readonly',
        HEAP8: 'readonly',
        HEAPU8: 'readonly',
        HEAP16: 'readonly',
        HEAP32: 'readonly',
        HEAPU32: 'readonly',
        UTF8ToString: 'readonly',
        UTF8ArrayToString: 'readonly',
        stringToUTF8: 'readonly',
      },
    },
    // The system calls' arguments are the C library's, used or not.
    rules: { 'no-unused-vars': ['error', { args: 'none' }] },
  },
  {
    files: ['src/platform/web/page/tone_worklet.js'],
    languageOptions: { globals: globals.audioWorklet },
  },
  // The tests run in Node and hand functions to the page, which run in the browser.
  {
    files: ['tests/web/*.mjs'],
    languageOptions: {
      ecmaVersion: 'latest',
      sourceType: 'module',
      globals: { ...globals.node, ...globals.browser },
    },
    rules,
  },
];
