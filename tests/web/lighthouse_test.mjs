// Lighthouse's audit of the built page, served as a plain static server serves it, in the
// system's Chromium with its mobile (a mid-range phone on a slow network, simulated) and desktop
// presets: accessibility and best practices 100, performance and SEO at least 95, and no layout
// shift. Skipped (status 77) where Lighthouse is not installed beside the tests
// (scripts/install-web-test-deps.sh puts it in lighthouse/).
// usage: node lighthouse_test.mjs SITE_DIR DEMO_DIR SOURCE_DIR [GROUP]
// (one group, "lighthouse")
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { serve, launch, checkGroups, reportFailures } from './harness.mjs';

const [site, , source, group] = process.argv.slice(2);
checkGroups('lighthouse test', source, ['lighthouse'], group);

const installed = path.join(
  path.dirname(fileURLToPath(import.meta.url)),
  'lighthouse/node_modules/lighthouse',
);
if (!fs.existsSync(path.join(installed, 'core/index.js'))) {
  console.log(
    `lighthouse test: SKIPPED: Lighthouse is not installed in ${path.dirname(path.dirname(installed))} (scripts/install-web-test-deps.sh installs it)`,
  );
  process.exit(77);
}
const { default: lighthouse } = await import(
  pathToFileURL(path.join(installed, 'core/index.js')).href
);
const { default: desktopConfig } = await import(
  pathToFileURL(path.join(installed, 'core/config/desktop-config.js')).href
);

const LEAST = { accessibility: 1, 'best-practices': 1, performance: 0.95, seo: 0.95 };
// The performance score times a page on this machine, which other work may slow: the best of a
// few audits counts for it. The others are judged on every audit.
const AUDITS = 3;

const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
  return condition;
}

// The audits that lost points, with what Lighthouse says of them.
function lostPoints(lhr, category) {
  return lhr.categories[category].auditRefs
    .filter(
      (ref) => ref.weight > 0 && lhr.audits[ref.id].score !== null && lhr.audits[ref.id].score < 1,
    )
    .map(
      (ref) =>
        `${ref.id} ${lhr.audits[ref.id].score}${lhr.audits[ref.id].displayValue ? ` (${lhr.audits[ref.id].displayValue})` : ''}`,
    )
    .join(', ');
}

const server = await serve(site);
const browser = await launch();
const port = Number(new URL(browser.wsEndpoint()).port);
const scores = [];
try {
  for (const [preset, config] of [
    ['mobile', undefined],
    ['desktop', desktopConfig],
  ]) {
    let best = null;
    for (let audit = 0; audit < AUDITS; ++audit) {
      const { lhr } = await lighthouse(
        `${server.url}index.html`,
        {
          port,
          output: 'json',
          logLevel: 'error',
          onlyCategories: Object.keys(LEAST),
        },
        config,
      );
      check(
        !lhr.runtimeError,
        `${preset}: Lighthouse could not audit the page: ${lhr.runtimeError?.message}`,
      );
      if (lhr.runtimeError) break;
      for (const category of ['accessibility', 'best-practices', 'seo']) {
        const { score } = lhr.categories[category];
        check(
          score >= LEAST[category],
          `${preset}: ${category} ${score * 100}, under ${LEAST[category] * 100}: ${lostPoints(lhr, category)}`,
        );
      }
      const shift = lhr.audits['cumulative-layout-shift'].numericValue;
      check(shift === 0, `${preset}: a layout shift of ${shift}`);
      if (!best || lhr.categories.performance.score > best.categories.performance.score) best = lhr;
      if (best.categories.performance.score >= LEAST.performance) break;
    }
    if (!best) continue;
    const { score } = best.categories.performance;
    check(
      score >= LEAST.performance,
      `${preset}: performance ${score * 100} at best of ${AUDITS}, under ${LEAST.performance * 100}: ${lostPoints(best, 'performance')}`,
    );
    scores.push(
      `${preset} ${Object.keys(LEAST)
        .map((category) => `${category} ${Math.round(best.categories[category].score * 100)}`)
        .join(', ')}`,
    );
  }
} finally {
  await browser.close();
  await server.close();
}
reportFailures(failures);
console.log(`lighthouse test: ${scores.join('; ')}`);
