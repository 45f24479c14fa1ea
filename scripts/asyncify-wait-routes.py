#!/usr/bin/env python3
"""Names every function of the page's program that can be on the stack while a wait suspends it.

usage: asyncify-wait-routes.py PROGRAM.wasm PROGRAM.js [--check LIST]

PROGRAM.wasm is the page's program built with function names (ORVA_WEB_FUNCTION_NAMES=1) and
PROGRAM.js its glue, which names the imports and exports the wasm has minified. Without --check
it prints the functions, one a line; with it, it fails naming each of them that LIST (the
Asyncify list, src/platform/web/page/asyncify_functions.txt) lacks.

Asyncify rewrites only the functions in that list, and a function it did not rewrite must never
be on the stack when a wait suspends the program: it would run on as if the call it made had
returned. So the list must hold every function from which some chain of calls can reach a wait
import, whether or not the program ever takes that chain at run time. This finds those chains in
the wasm itself, as Asyncify found it (its own saving and restoring around calls taken out again),
and follows every kind of call the program makes, so that what it finds holds all that can be on
the stack at a wait:

- direct calls;
- the exception wrappers: a call that may throw goes out to the JavaScript `invoke_X`, which
  calls back in through the export `dynCall_X` with the same table index and arguments; the
  wrapper is a call of that index, and `dynCall_X` reaches what any `invoke_X` call reaches;
- `call_indirect`, whose table index is followed to where it comes from: a constant, another
  local (the code is first put into SSA form, so a local has the values of its definitions only),
  a parameter (the values every call of the function passes, direct or not: only the exports are
  called from outside the program, and none of them takes a function), or a vtable: a call
  through slot K of the vtable of the object it passes can reach whatever any vtable of the
  program holds at slot K (the C++ ABI: an object's first word points at its vtable, which the
  data holds with its offset-to-top and type-info words in front).

It assumes what the compiler and the C++ ABI guarantee: a table index is only ever a constant,
never computed; a call through a word of the table read from the first word of an object it
passes is a virtual call; and JavaScript calls into the program only through the exports and the
`dynCall_X` calls of the exception wrappers. A call whose index comes from anywhere else (a
function pointer read from memory) could reach anything: the analysis fails naming it, except the
few of the C library that cannot wait (kFollowedByHand).
"""

import os
import re
import struct
import subprocess
import sys
import tempfile
from collections import defaultdict

# Imports that suspend the program: EM_ASYNC_JS functions (`__asyncjs__NAME` in the glue) and
# emcc's own asynchronous imports (its DEFAULT_ASYNCIFY_IMPORTS).
kWaitImports = re.compile(
    r'^(__asyncjs__.*|_?emscripten_sleep|_?emscripten_wget.*|_?emscripten_idb_.*|_?SDL_Delay|'
    r'_?emscripten_scan_registers|_?emscripten_lazy_load_code|_?emscripten_fiber_swap|'
    r'_?fd_sync|__wasi_fd_sync|_?_emval_await|_?_dlopen_js)$')

# The calls through a function pointer read from memory that lead nowhere near a wait, by the
# function that makes them, with why.
kFollowedByHand = [
    (re.compile(r'^(out|fflush|vsnprintf|vfprintf|fputs|fwrite|fread|fclose|fseek|ftell|__uflow|'
                r'__toread|__towrite|__overflow|__fwritex|__fseeko_unlocked|__ftello_unlocked|'
                r'__shgetc|__shlim|__stdio_\w+)$|_IO_FILE'),
     "the C library's FILE callbacks, which are its own readers and writers of files and "
     "strings: the program makes no FILE of its own"),
    (re.compile(r'^(operator new\(|std::__2::__libcpp_allocate\()'),
     'the new handler, which the program never sets'),
    (re.compile(r'^std::(__2::)?(terminate|__terminate)\('), 'the terminate handler, never set'),
]


def fail(message):
    print(f'asyncify-wait-routes: {message}', file=sys.stderr)
    sys.exit(1)


def run(*command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        fail(f'{command[0]} failed: {result.stderr.strip()[:2000]}')


def unescape(name):
    """A function's name as the name section holds it (Binaryen writes `\\28` for "(")."""
    name = name[1:] if name.startswith('$') else name
    return re.sub(r'\\([0-9a-fA-F]{2})', lambda m: chr(int(m.group(1), 16)), name)


# --- The module as text ---------------------------------------------------------------------------

kToken = re.compile(r'\(|\)|"(?:[^"\\]|\\.)*"|[^\s()"]+')


def parse(text):
    stack = [[]]
    for match in kToken.finditer(text):
        token = match.group(0)
        if token == '(':
            stack.append([])
        elif token == ')':
            node = stack.pop()
            stack[-1].append(node)
        else:
            stack[-1].append(token)
    return stack[0][0]


kEscapes = {'t': 9, 'n': 10, 'r': 13, '"': 34, "'": 39, '\\': 92}


def string_bytes(literal):
    text, out, i = literal[1:-1], bytearray(), 0
    while i < len(text):
        if text[i] == '\\':
            if text[i + 1] in kEscapes:
                out.append(kEscapes[text[i + 1]])
                i += 2
            else:
                out.append(int(text[i + 1:i + 3], 16))
                i += 3
        else:
            out += text[i].encode()
            i += 1
    return bytes(out)


def signature(items):
    params, results = [], []
    for item in items:
        if isinstance(item, list) and item and item[0] == 'param':
            params += [t for t in item[1:] if not t.startswith('$')]
        elif isinstance(item, list) and item and item[0] == 'result':
            results += item[1:]
    return tuple(params), tuple(results)


def without_asyncify(text):
    """The module as Asyncify found it: its state global read as "running normally" everywhere
    but in its own functions, so that the saving and restoring around calls is dead code."""
    start = re.search(r'\(func \$asyncify_start_unwind \(param \$0 i32\)\s*\(global\.set (\$\S+)\s*'
                      r'\(i32\.const 1\)', text)
    if not start:
        return text
    state = f'(global.get {start.group(1)})'
    parts = re.split(r'(?m)^(?= \(func )', text)
    return ''.join(p if p.startswith(' (func $asyncify_') else p.replace(state, '(i32.const 0)')
                   for p in parts)


def module_text(wasm):
    """The program in SSA form, flattened, without Asyncify's code, with its names."""
    with tempfile.TemporaryDirectory() as scratch:
        text = os.path.join(scratch, 'program.wat')
        run('wasm-dis', wasm, '-o', text)
        with open(text) as file:
            original = file.read()
        if not re.search(r'(?m)^ \(func \$orva', original):
            fail(f'{wasm} has no function names (build it with ORVA_WEB_FUNCTION_NAMES=1)')
        with open(text, 'w') as file:
            file.write(without_asyncify(original))
        plain = os.path.join(scratch, 'plain.wasm')
        run('wasm-as', '-g', text, '-o', plain)
        flat = os.path.join(scratch, 'flat.wasm')
        run('wasm-opt', '-g', plain, '--precompute', '--remove-unused-brs', '--vacuum', '--dce',
            '--flatten', '--ssa', '-o', flat)
        run('wasm-dis', flat, '-o', text)
        with open(text) as file:
            return file.read()


# --- The program --------------------------------------------------------------------------------

kTop = 'anything'  # a value the analysis cannot follow


class Program:
    def __init__(self, text, glue):
        self.types, self.imports, self.signature = {}, {}, {}
        self.bodies, self.table, self.exports = {}, {}, {}
        segments = {}
        for item in parse(text)[1:]:
            if not isinstance(item, list):
                continue
            kind = item[0]
            if kind == 'type':
                self.types[item[1]] = signature(item[2][1:])
            elif kind == 'import' and item[3][0] == 'func':
                self.imports[item[3][1]] = item[2].strip('"')
                self.signature[item[3][1]] = signature(item[3][2:])
            elif kind == 'func':
                self.signature[item[1]] = signature(item[2:])
                self.bodies[item[1]] = item
            elif kind == 'elem':
                base = int(item[1][1])
                for i, name in enumerate(item[2:]):
                    self.table[base + i] = name
            elif kind == 'data':
                offset = next(x for x in item if isinstance(x, list))
                segments[int(offset[1])] = string_bytes(item[-1])
            elif kind == 'export' and item[2][0] == 'func':
                self.exports[item[2][1]] = item[1].strip('"')
        self.read_glue(glue)
        self.read_vtables(segments)
        self.by_signature = defaultdict(set)
        for name in set(self.table.values()):
            self.by_signature[self.signature[name]].add(name)

    def read_glue(self, glue):
        imports = re.search(r'asmLibraryArg\s*=\s*\{([^}]*)\}', glue)
        if not imports:
            fail('the glue names no imports (asmLibraryArg): has emcc changed its output?')
        self.js_import = dict(re.findall(r'"([^"]+)"\s*:\s*([\w$]+)', imports.group(1)))
        self.waits = {f for f, field in self.imports.items()
                      if kWaitImports.match(self.js_import.get(field, ''))}
        if not self.waits:
            fail('the program imports no waiting call (EM_ASYNC_JS): is this the page program?')
        # invoke_X calls the program back through dynCall_X (or the legalizing stub of it).
        self.trampoline = {}
        for name in self.bodies:
            stub = re.match(r'^(?:legalstub\$)?dynCall_([a-z]+)$', unescape(name))
            if stub:
                self.trampoline[name] = stub.group(1)

    def invoke_code(self, callee):
        match = re.match(r'^invoke_([a-z]+)$', self.js_import.get(self.imports.get(callee, ''), ''))
        return match.group(1) if match else None

    def read_vtables(self, segments):
        end = max(address + len(data) for address, data in segments.items())
        memory = bytearray(end + 8)
        for address, data in segments.items():
            memory[address:address + len(data)] = data
        self.word = {a: struct.unpack_from('<I', memory, a)[0]
                     for a in range(min(segments) & ~3, end, 4)}

        def type_name(address):
            if not 0 < address < len(memory):
                return None
            stop = memory.find(b'\0', address)
            return bytes(memory[address:stop]) if stop >= 0 else None

        # An address point: a function, after an offset-to-top (0 or a small negative number)
        # and a type-info object whose second word points at a mangled name.
        self.vtables = set()
        for address in self.word:
            top, info = self.word.get(address - 8), self.word.get(address - 4)
            if self.entry(address) is None or not info or top is None:
                continue
            if not (top == 0 or top >= 0xffff0000):
                continue
            name = type_name(self.word.get(info + 4) or 0)
            if name and len(name) >= 2 and re.match(rb'^[\x21-\x7e]+$', name):
                self.vtables.add(address)
        self.slots = {}

    def entry(self, address):
        index = self.word.get(address)
        return self.table.get(index) if index else None

    def slot(self, offset):
        """What any vtable holds at that byte offset."""
        if offset not in self.slots:
            self.slots[offset] = {
                self.entry(v + offset) for v in self.vtables
                if all(self.entry(v + 4 * i) for i in range(offset // 4 + 1))}
        return self.slots[offset]


class Function:
    """A function's calls, and what its locals can hold of the table."""

    def __init__(self, program, analysis, name):
        self.program, self.analysis, self.name = program, analysis, name
        body = program.bodies[name]
        self.params = {p[1]: i for i, p in enumerate(
            x for x in body[2:] if isinstance(x, list) and x[0] == 'param' and len(x) == 3)}
        self.definitions = defaultdict(list)
        self.calls = []  # (kind, callee or type, index expression, arguments)
        for node in body[2:]:
            self.walk(node)

    def walk(self, node):
        if not isinstance(node, list) or not node:
            return
        head = node[0]
        if head in ('local.set', 'local.tee'):
            self.definitions[node[1]].append(node[2])
        if head == 'call':
            code = self.program.invoke_code(node[1])
            if code:
                self.calls.append(('invoke', code, node[2], node[3:]))
            else:
                self.calls.append(('call', node[1], None, node[2:]))
        elif head == 'call_indirect':
            rest = node[1:] if isinstance(node[1], list) else node[2:]
            self.calls.append(('indirect', self.program.types[rest[0][1]], rest[-1], rest[1:-1]))
        for child in node[1:]:
            self.walk(child)

    def same_value(self, expression):
        """A key for the value of an expression, the same for copies of one value: where the
        copies lead, through every definition of each local."""
        roots, pending, seen = set(), [expression], set()
        while pending:
            expression = pending.pop()
            if isinstance(expression, list) and expression[0] == 'local.tee':
                pending.append(expression[2])
            elif (isinstance(expression, list) and expression[0] == 'local.get'
                  and expression[1] not in self.params and self.definitions.get(expression[1])):
                if expression[1] not in seen:
                    seen.add(expression[1])
                    pending.extend(self.definitions[expression[1]])
            else:
                roots.add(repr(expression))
        return frozenset(roots)

    def objects(self, expression, seen=frozenset()):
        """The objects whose first word the expression is, or None."""
        if isinstance(expression, list) and expression[0] == 'i32.load' and len(expression) == 2:
            return [expression[1]]
        if (isinstance(expression, list) and expression[0] == 'local.get'
                and expression[1] not in self.params and expression[1] not in seen):
            found = []
            for definition in self.definitions.get(expression[1], []) or [None]:
                more = self.objects(definition, seen | {expression[1]})
                if more is None:
                    return None
                found += more
            return found
        return None

    def constants(self, expression, seen=frozenset()):
        """The numbers an expression can be, or None."""
        if not isinstance(expression, list):
            return None
        head = expression[0]
        if head == 'i32.const':
            return {int(expression[1]) & 0xffffffff}
        if head == 'local.tee':
            return self.constants(expression[2], seen)
        if head == 'local.get' and expression[1] not in self.params:
            if expression[1] in seen:
                return set()
            found = set()
            for definition in self.definitions.get(expression[1], []):
                more = self.constants(definition, seen | {expression[1]})
                if more is None:
                    return None
                found |= more
            return found
        operations = {'i32.shl': lambda a, b: a << b, 'i32.mul': lambda a, b: a * b,
                      'i32.add': lambda a, b: a + b}
        if head in operations or head == 'select':
            a, b = self.constants(expression[1], seen), self.constants(expression[2], seen)
            if a is None or b is None or len(a) * len(b) > 64:
                return None
            if head == 'select':
                return a | b
            return {operations[head](x, y) & 0xffffffff for x in a for y in b}
        return None

    def vtable_slot(self, load, arguments):
        """What a load of a function from a vtable of an object the call passes can give."""
        offset, rest = 0, load[1:]
        while rest and isinstance(rest[0], str):
            if rest[0].startswith('offset='):
                offset = int(rest[0][7:])
            rest = rest[1:]
        if len(rest) != 1:
            return None
        address, offsets = rest[0], {offset}
        objects = self.objects(address)
        if objects is None:
            # vtable + 4 * i, a slot chosen among constants
            sum_ = address
            if (isinstance(sum_, list) and sum_[0] == 'local.get' and sum_[1] not in self.params
                    and len(self.definitions.get(sum_[1], [])) == 1):
                sum_ = self.definitions[sum_[1]][0]
            if isinstance(sum_, list) and sum_[0] == 'i32.add':
                for pointer, added in ((sum_[1], sum_[2]), (sum_[2], sum_[1])):
                    objects, numbers = self.objects(pointer), self.constants(added)
                    if objects is not None and numbers is not None:
                        offsets = {offset + n for n in numbers}
                        break
                    objects = None
        if not objects or arguments is None:
            return None
        passed = {self.same_value(a) for a in arguments}
        if not all(self.same_value(o) in passed for o in objects):
            return None
        if not all(o % 4 == 0 and o < 4096 for o in offsets):
            return None
        found = set()
        for o in offsets:
            found |= self.program.slot(o)
        found.discard(None)
        return found or None

    def values(self, expression, arguments, seen=frozenset()):
        """The table's functions the expression can be, or kTop."""
        if not isinstance(expression, list):
            return kTop
        head = expression[0]
        if head == 'i32.const':
            function = self.program.table.get(int(expression[1]))
            return {function} if function else set()
        if head == 'local.get':
            local = expression[1]
            if local in self.params:
                return self.analysis.parameters[(self.name, self.params[local])]
            if local in seen:
                return set()
            found = set()
            for definition in self.definitions.get(local, []):
                more = self.values(definition, arguments, seen | {local})
                if more is kTop:
                    return kTop
                found |= more
            return found
        if head == 'local.tee':
            return self.values(expression[2], arguments, seen)
        if head == 'select':
            a = self.values(expression[1], arguments, seen)
            b = self.values(expression[2], arguments, seen)
            return kTop if kTop in (a, b) else a | b
        if head == 'i32.load':
            return self.vtable_slot(expression, arguments) or kTop
        if head == 'call':
            return self.analysis.results.get(expression[1], kTop)
        if head in ('call_indirect', 'global.get') or head.endswith('.load'):
            return kTop
        # Arithmetic, comparisons, conversions: a table index is never computed.
        return set()

    def results(self):
        """What the function returns of the table."""
        found = set()
        body = self.program.bodies[self.name]
        returned = [n[1] for n in walk_all(body) if n[0] == 'return' and len(n) > 1]
        if self.program.signature[self.name][1] and isinstance(body[-1], list):
            returned.append(body[-1])
        for expression in returned:
            more = self.values(expression, None)
            if more is kTop:
                return kTop
            found |= more
        return found


def walk_all(node):
    stack = [node]
    while stack:
        node = stack.pop()
        if isinstance(node, list) and node:
            yield node
            stack.extend(node[1:])


class Analysis:
    def __init__(self, program):
        self.program = program
        self.functions = {name: Function(program, self, name) for name in program.bodies}
        self.parameters, self.results = {}, {}
        outside = {f for f in program.exports if f not in program.trampoline}
        for name, function in self.functions.items():
            for i in range(len(function.params)):
                self.parameters[(name, i)] = kTop if name in outside else set()
            self.results[name] = set()
        self.unresolved = {}
        self.follow()

    def call_signature(self, kind, what):
        if kind == 'invoke':
            types = {'v': (), 'i': ('i32',), 'j': ('i64',), 'f': ('f32',), 'd': ('f64',)}
            return tuple(t for c in what[1:] for t in types[c]), types[what[0]]
        return what

    def targets(self, function, kind, what, index, arguments):
        """The functions an indirect call or an exception wrapper can call, or kTop."""
        found = function.values(index, arguments)
        if found is kTop:
            return kTop
        wanted = self.call_signature(kind, what)
        return {f for f in found if self.program.signature[f] == wanted}

    def merge(self, key, table, more):
        if table[key] is kTop or (more is not kTop and more <= table[key]):
            return False
        table[key] = kTop if more is kTop else table[key] | more
        return True

    def follow(self):
        """Function values through parameters and results, until nothing changes."""
        changed = True
        while changed:
            changed = False
            for name, function in self.functions.items():
                if name in self.program.trampoline:
                    continue  # its calls are those of the invoke_X calls
                changed |= self.merge(name, self.results, function.results())
                for kind, what, index, arguments in function.calls:
                    if kind == 'call':
                        callees = {what} if what in self.functions else set()
                    else:
                        callees = self.targets(function, kind, what, index, arguments)
                        if callees is kTop:
                            continue
                    for callee in callees & self.functions.keys():
                        for i, argument in enumerate(arguments):
                            key = (callee, i)
                            if key in self.parameters:
                                changed |= self.merge(key, self.parameters,
                                                      function.values(argument, arguments))

    def routes(self):
        """The functions from which a chain of calls reaches a wait, each with the callee it
        reaches it through."""
        callees, through_invoke = {}, defaultdict(set)
        for name, function in self.functions.items():
            if name in self.program.trampoline:
                continue
            mine = []
            for kind, what, index, arguments in function.calls:
                if kind == 'call':
                    mine.append({what})
                    continue
                found = self.targets(function, kind, what, index, arguments)
                if found is kTop:
                    self.unresolved[name] = self.call_signature(kind, what)
                    continue
                mine.append(found)
                if kind == 'invoke':
                    through_invoke[what] |= found
            callees[name] = set().union(*mine) if mine else set()
        for name, code in self.program.trampoline.items():
            direct = {w for k, w, i, a in self.functions[name].calls if k == 'call'}
            callees[name] = through_invoke[code] | direct
        waiting = dict.fromkeys(self.program.waits)
        changed = True
        while changed:
            changed = False
            for name, called in callees.items():
                if name not in waiting:
                    reached = next((c for c in sorted(called) if c in waiting), None)
                    if reached:
                        waiting[name] = reached
                        changed = True
        return {name: via for name, via in waiting.items() if name in self.functions}


def followed_by_hand(name):
    return next((why for pattern, why in kFollowedByHand if pattern.search(unescape(name))), None)


def main(arguments):
    if len(arguments) not in (2, 4) or (len(arguments) == 4 and arguments[2] != '--check'):
        print(__doc__.split('\n\n')[1], file=sys.stderr)
        return 2
    wasm, glue_path = arguments[:2]
    with open(glue_path) as file:
        glue = file.read()
    program = Program(module_text(wasm), glue)
    analysis = Analysis(program)
    routes = analysis.routes()
    blind = sorted(unescape(f) for f in analysis.unresolved if not followed_by_hand(f))
    for name in blind:
        print(f'asyncify-wait-routes: cannot tell what {name} calls through a function pointer '
              'read from memory: make it a virtual call or a parameter, or say in '
              f'{os.path.basename(__file__)} why it can never reach a wait', file=sys.stderr)
    names = {unescape(f): unescape(via) for f, via in routes.items()}
    if len(arguments) == 2:
        for name in sorted(names):
            print(name)
        return 1 if blind else 0
    with open(arguments[3]) as file:
        listed = {line.rstrip('\n') for line in file if line.strip()}
    missing = sorted(set(names) - listed)
    for name in missing:
        print(f'missing from the Asyncify list: {name}\n    (it calls {names[name]}, which can wait)',
              file=sys.stderr)
    stale = sorted(n for n in listed - set(names) if n not in {unescape(f) for f in program.bodies})
    for name in stale:
        print(f'note: the Asyncify list names {name}, which the program no longer has',
              file=sys.stderr)
    if missing:
        print(f'{len(missing)} function(s) on a wait route are not in {arguments[3]}: run '
              'scripts/make-asyncify-list.sh to mend the list', file=sys.stderr)
    if missing or blind:
        return 1
    print(f'asyncify-wait-routes: the list holds all {len(names)} functions on wait routes')
    return 0


if __name__ == '__main__':
    sys.setrecursionlimit(100000)
    sys.exit(main(sys.argv[1:]))
