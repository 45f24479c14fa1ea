#!/usr/bin/env bash
# The page's scripts and the browser tests as ESLint (tests/web/eslint.config.mjs) and Prettier
# (.prettierrc.json) want them, as check-format.sh holds the C++ to clang-format's layout. Both
# come from npm with the browser tests' modules, which scripts/install-web-test-deps.sh installs
# beside the build (the page test's build group does); without them the test is skipped.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
build=$(cd "$demo_dir/.." && pwd)
modules=$build/web-test/node_modules
for tool in eslint prettier; do
    if [ ! -x "$modules/.bin/$tool" ]; then
        echo "javascript_style_test: SKIPPED: $tool is not installed" \
            "(scripts/install-web-test-deps.sh $build/web-test installs it)"
        exit 77
    fi
done
# The configuration imports ESLint's own rules and the lists of globals, which Node finds from
# the configuration's folder: so it is read beside the modules, from the source tree's copy.
make_scratch javascript_style
ln -s "$modules" "$work/node_modules"
cp "$source_dir/tests/web/eslint.config.mjs" "$work/"
cd "$source_dir"
files=(src/platform/web/page/*.js tests/web/*.mjs)
check "ESLint's rules (the problems are listed above)" \
    "$modules/.bin/eslint" --config "$work/eslint.config.mjs" --max-warnings 0 "${files[@]}"
if ! "$modules/.bin/prettier" --check --log-level warn "${files[@]}"; then
    fail "Prettier's layout: the files above differ from it (prettier --write FILES mends them)"
else
    pass
fi
finish
