#!/usr/bin/env bash
# Builds Korvel, starts the local stand-in booking service and runs the client
# against it. Installs what is missing first. The demo data stays in
# ~/.local/share/korvel-service between runs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh"

build=${KORVEL_BUILD_DIR:-$root/build}
# A folder configured before is left as it is: the build step itself runs
# CMake again when a CMakeLists.txt has changed.
if [[ ! -f "$build/CMakeCache.txt" || ! ( -f "$build/build.ninja" || -f "$build/Makefile" ) ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target korvel korvel-service

# The service's data folder holds the database and the demo administrator's
# password; both are for this user alone.
data=${XDG_DATA_HOME:-$HOME/.local/share}/korvel-service
mkdir -p "$data"
chmod 700 "$data"
database="$data/demo.sqlite"
password_file="$data/administrator-password.txt"
# The demo administrator of a new database (the stand-in seeds it).
admin_account=13800138000
admin_email=admin@korvel.example

# The service prints the administrator's password once, when it creates the
# database. That line goes into the password file instead of the terminal;
# everything else it prints (the e-mailed codes among it) shows as before.
scratch=$(mktemp -d)
mkfifo -m 600 "$scratch/log"
new_database=false
[[ -e "$database" ]] || new_database=true
(
  umask 077
  while IFS= read -r line; do
    if [[ "$line" =~ ^New\ database:\ administrator\ account\ ([^,]+),\ password\ (.+)$ ]]; then
      printf 'account %s\npassword %s\n' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" >"$password_file"
    else
      printf '%s\n' "$line" >&2
    fi
  done <"$scratch/log"
) &
"$build/service/korvel-service" --port 8765 --database "$database" 2>"$scratch/log" &
service=$!
trap 'kill "$service" 2>/dev/null || true; rm -rf "$scratch"' EXIT

for _ in $(seq 50); do
  (exec 3<>/dev/tcp/127.0.0.1/8765) 2>/dev/null && break
  sleep 0.1
done
if $new_database; then
  for _ in $(seq 30); do
    [[ -s "$password_file" ]] && break
    sleep 0.1
  done
fi

echo "Sign in with the demo administrator's account $admin_account (its e-mail, for 忘记密码, is $admin_email)."
if [[ -s "$password_file" ]]; then
  echo "Its password is kept in $password_file (readable by you only)."
else
  echo "Its password was printed when $database was created, before this script kept it;" \
    "remove that file to start over with a new demo database and a password kept in $password_file."
fi
"$build/client/korvel"
