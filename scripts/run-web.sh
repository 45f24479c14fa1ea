#!/usr/bin/env bash
# Builds the web page and serves it on http://127.0.0.1:8000/ (or $PORT) with a plain static server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${PORT:-8000}
[[ $port =~ ^[0-9]+$ ]] && ((port >= 1 && port <= 65535)) ||
    { echo "run-web: PORT must be a port number (1 to 65535), not \"$port\"" >&2; exit 2; }

# Serves FOLDER on 127.0.0.1:PORT as python3 -m http.server does; with "check" only sees whether
# the port can be had. A port in use is said in one line, with a free one to use instead.
serve() {  # serve check|serve PORT FOLDER
    python3 - "$@" <<'PY'
import functools, http.server, socket, sys

what, port, folder = sys.argv[1], int(sys.argv[2]), sys.argv[3]

def free_port():
    for candidate in range(port + 1, min(port + 200, 65536)):
        with socket.socket() as probe:
            try:
                probe.bind(("127.0.0.1", candidate))
                return candidate
            except OSError:
                pass
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]

handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
except OSError as error:
    reason = "is taken" if error.errno == 98 else f"cannot be used ({error.strerror})"
    sys.exit(f"run-web: port {port} on 127.0.0.1 {reason}; run it as PORT={free_port()} scripts/run-web.sh")
if what == "check":
    server.server_close()
    sys.exit(0)
print(f"Open http://127.0.0.1:{port}/ in a browser (Ctrl-C stops the server).", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
finally:
    server.server_close()
PY
}

# Before the build, so that a port in use is known at once.
serve check "$port" "$root"
"$root/scripts/install-deps.sh"
"$root/scripts/build-web.sh"
serve serve "$port" "$root/build/web"
