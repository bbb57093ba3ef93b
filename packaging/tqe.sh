#!/bin/sh
# Starts the editor from its program folder, wherever the install lies, so
# that it finds the files it keeps beside itself.
here=$(dirname "$(readlink -f "$0")")
exec "$here/../lib/tessera/tqe" "$@"
