#!/usr/bin/env bash
# The analysis behind the Asyncify list's check (scripts/asyncify-wait-routes.py) on a small
# module written here: each kind of call it follows to a wait, the same calls to a function that
# does not wait, a local restored by Asyncify's code, a function pointer read from memory (which
# it cannot follow, and says so), and the check of a list against what it finds.
# Usage: bash asyncify_wait_routes_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR
set -uo pipefail
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
for tool in wasm-as wasm-opt wasm-dis python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "asyncify_wait_routes_test: SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
make_scratch asyncify_wait_routes
export TMPDIR=$work  # the analysis's own scratch files
routes=("$source_dir/scripts/asyncify-wait-routes.py")

# Table: 1 waits, 2 quiet, 3 A::quiet, 4 A::waits. The vtable of A is at 1024 (its address point
# 1032: slot 0 A::quiet, slot 1 A::waits), its type info at 1100, the type's name at 1200.
module() {  # module EXTRA_FUNCTIONS
    cat <<WAT
(module
 (type \$v (func))
 (type \$vi (func (param i32)))
 (import "a" "a" (func \$js_wait))
 (import "a" "b" (func \$invoke_vi (param i32 i32)))
 (import "a" "c" (func \$js_log))
 (memory \$0 1)
 (table \$0 8 8 funcref)
 (elem (i32.const 1) \$orva::waits \$orva::quiet \$orva::A::quiet \$orva::A::waits)
 (data (i32.const 1024) "\\00\\00\\00\\00\\4c\\04\\00\\00\\03\\00\\00\\00\\04\\00\\00\\00")
 (data (i32.const 1100) "\\00\\00\\00\\00\\b0\\04\\00\\00")
 (data (i32.const 1200) "1A\\00")
 (global \$state (mut i32) (i32.const 0))
 (global \$data (mut i32) (i32.const 0))
 (export "asyncify_start_unwind" (func \$asyncify_start_unwind))
 (func \$asyncify_start_unwind (param \$0 i32)
  (global.set \$state (i32.const 1))
  (global.set \$data (local.get \$0)))
 (func \$orva::waits (call \$js_wait))
 (func \$orva::quiet (call \$js_log))
 (func \$orva::A::quiet (param \$0 i32) (call \$js_log))
 (func \$orva::A::waits (param \$0 i32) (call \$orva::waits))
 (func \$orva::calls_waits (call \$orva::waits))
 (func \$orva::calls_quiet (call \$orva::quiet))
 (func \$orva::invokes_waits (call \$invoke_vi (i32.const 4) (i32.const 0)))
 (func \$orva::invokes_quiet (call \$invoke_vi (i32.const 3) (i32.const 0)))
 (func \$dynCall_vi (param \$0 i32) (param \$1 i32)
  (call_indirect (type \$vi) (local.get \$1) (local.get \$0)))
 (func \$orva::virtual_waits (param \$0 i32)
  (call_indirect (type \$vi) (local.get \$0) (i32.load offset=4 (i32.load (local.get \$0)))))
 (func \$orva::virtual_quiet (param \$0 i32)
  (call_indirect (type \$vi) (local.get \$0) (i32.load (i32.load (local.get \$0)))))
 (func \$orva::calls_pointer (param \$0 i32) (call_indirect (type \$v) (local.get \$0)))
 (func \$orva::passes_waits (call \$orva::calls_pointer (i32.const 1)))
 (func \$orva::calls_other_pointer (param \$0 i32) (call_indirect (type \$v) (local.get \$0)))
 (func \$orva::passes_quiet (call \$orva::calls_other_pointer (i32.const 2)))
 (func \$orva::rewound (local \$0 i32)
  (local.set \$0 (i32.const 1))
  (if (i32.eq (global.get \$state) (i32.const 2))
   (local.set \$0 (i32.load (global.get \$data))))
  (call_indirect (type \$v) (local.get \$0)))
 $1
)
WAT
}
glue='var asmLibraryArg={"a":__asyncjs__js_wait,"b":invoke_vi,"c":_js_log};'
echo "$glue" >"$work/program.js"
build() {  # build NAME EXTRA_FUNCTIONS: $work/NAME.wasm
    module "$2" >"$work/$1.wat"
    wasm-as -g "$work/$1.wat" -o "$work/$1.wasm" 2>"$work/err" || fail "the module $1 did not assemble: $(cat "$work/err")"
}

# Every kind of call to a wait is followed, none to the quiet functions.
build routes ""
expected='dynCall_vi
orva::A::waits
orva::calls_pointer
orva::calls_waits
orva::invokes_waits
orva::passes_waits
orva::rewound
orva::virtual_waits
orva::waits'
if python3 "${routes[@]}" "$work/routes.wasm" "$work/program.js" >"$work/out" 2>"$work/err"; then
    got=$(cat "$work/out")
    check "the wait routes" test "$got" = "$expected"
    [ "$got" = "$expected" ] || printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$got"
else
    fail "the analysis failed on the module: $(cat "$work/err")"
fi

# A call through a pointer read from memory fails the analysis, naming the function.
build blind '(func $orva::calls_from_memory (call_indirect (type $v) (i32.load (i32.const 2000))))'
python3 "${routes[@]}" "$work/blind.wasm" "$work/program.js" >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 1 ] || fail "a call it cannot follow: exit status $status, expected 1"
grep -q 'cannot tell what orva::calls_from_memory calls' "$work/err" ||
    fail "a call it cannot follow is not named: $(cat "$work/err")"

# The check: a complete list passes, a list without one function fails naming it and the mending
# command, and a name the program lacks is only noted.
printf '%s\n' "$expected" orva::gone >"$work/complete.txt"
python3 "${routes[@]}" "$work/routes.wasm" "$work/program.js" --check "$work/complete.txt" \
    >"$work/out" 2>"$work/err"
check "a complete list passes the check" test $? = 0
grep -q 'orva::gone, which the program no longer has' "$work/err" ||
    fail "a name the program lacks is not noted: $(cat "$work/err")"
grep -v '^orva::virtual_waits$' "$work/complete.txt" >"$work/short.txt"
python3 "${routes[@]}" "$work/routes.wasm" "$work/program.js" --check "$work/short.txt" \
    >"$work/out" 2>"$work/err"
check "a list without a function on a route fails the check" test $? = 1
if ! grep -q 'missing from the Asyncify list: orva::virtual_waits' "$work/err" ||
   ! grep -q 'run scripts/make-asyncify-list.sh' "$work/err"; then
    fail "the missing function or the mending command is not named: $(cat "$work/err")"
fi

# A program built without names cannot be checked.
wasm-as "$work/routes.wat" -o "$work/nameless.wasm"
python3 "${routes[@]}" "$work/nameless.wasm" "$work/program.js" >"$work/out" 2>"$work/err"
check "a program without names is refused" test $? = 1
grep -q 'ORVA_WEB_FUNCTION_NAMES=1' "$work/err" || fail "the refusal does not say how to build: $(cat "$work/err")"

finish
