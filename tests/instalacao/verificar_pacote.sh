#!/usr/bin/env bash
# Checks the Debian packages that scripts/package made:
#   verificar_pacote.sh DIR VERSION
# the file list of each package, their Depends (from dpkg-shlibdeps, so real library packages and no
# development ones), and, unpacked into a throwaway root, the game starting to its menu under Xvfb and
# the lobby server accepting connections (and the room server running).
set -euo pipefail

pasta="$1" versao="$2"
aqui="$(cd "$(dirname "$0")" && pwd)"
arq="$(dpkg --print-architecture)"
jogo="$pasta/skirmara_${versao}_${arq}.deb"
servidores="$pasta/skirmara-servers_${versao}_${arq}.deb"

falha() {
  echo "FAIL: $*" >&2
  exit 1
}
[ -f "$jogo" ] || falha "no $jogo"
[ -f "$servidores" ] || falha "no $servidores"

trabalho="$(mktemp -d)"
lobby=""
limpar() {
  [ -n "$lobby" ] && kill "$lobby" 2>/dev/null && wait "$lobby" 2>/dev/null
  rm -rf "$trabalho"
}
trap limpar EXIT

# A package's paths, without the leading "./", one a line.
ficheiros() { dpkg-deb --fsys-tarfile "$1" | tar -t | sed 's|^\./||; /^$/d; /\/$/d'; }
tem() { grep -qxF -e "$2" <<<"$1" || falha "$3 lacks $2"; }
nao_tem() { ! grep -qE -e "$2" <<<"$1" || falha "$3 carries $(grep -E -e "$2" <<<"$1" | head -n 3 | tr '\n' ' ')"; }
# The Depends field as package names, one a line (versions and alternatives dropped).
dependencias() { dpkg-deb -f "$1" Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g; /^$/d' | sort -u; }

lista="$(ficheiros "$jogo")"
for f in usr/bin/skirmara usr/lib/skirmara/app.so usr/lib/skirmara/skirmara.png \
  usr/share/applications/gg.skirmara.Skirmara.desktop usr/share/metainfo/gg.skirmara.Skirmara.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/gg.skirmara.Skirmara.svg; do
  tem "$lista" "$f" skirmara
done
for lado in 16 22 24 32 48 64 128 256; do
  tem "$lista" "usr/share/icons/hicolor/${lado}x${lado}/apps/gg.skirmara.Skirmara.png" skirmara
done
grep -qE '^usr/lib/skirmara/assets/sons/.+\.wav$' <<<"$lista" || falha "skirmara has no sounds"
grep -qE '^usr/lib/skirmara/assets/cartas/.+\.webp$' <<<"$lista" || falha "skirmara has no card pictures"
nao_tem "$lista" '^usr/bin/skirmara-|/(test_|bench_|modulo_)[^/]*$|^usr/bin/data' skirmara

lista_s="$(ficheiros "$servidores")"
for f in usr/bin/skirmara-lobby usr/bin/skirmara-sala; do
  tem "$lista_s" "$f" skirmara-servers
done
nao_tem "$lista_s" '^usr/(lib/skirmara|share/applications)|^usr/bin/skirmara$' skirmara-servers

dep="$(dependencias "$jogo")"
for d in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6websockets6 \
  libqt6multimedia6 qt6-image-formats-plugins gstreamer1.0-plugins-good; do
  tem "$dep" "$d" "skirmara's Depends"
done
nao_tem "$dep" '-dev$' "skirmara's Depends"
dep_s="$(dependencias "$servidores")"
for d in libc6 libstdc++6 libsqlite3-0 libssl3; do
  tem "$dep_s" "$d" "skirmara-servers' Depends"
done
nao_tem "$dep_s" '^libqt6|-dev$' "skirmara-servers' Depends"
# Every name in Depends is a package this system's archive knows.
for d in $dep $dep_s; do
  apt-cache show "$d" >/dev/null 2>&1 || falha "Depends names $d, which no archive has"
done
echo "ok: file lists and Depends"
echo "skirmara Depends: $(dpkg-deb -f "$jogo" Depends)"
echo "skirmara-servers Depends: $(dpkg-deb -f "$servidores" Depends)"

# Unpacked into a throwaway root: the game from its own tree, and the lobby answering on loopback.
raiz="$trabalho/raiz"
dpkg -x "$jogo" "$raiz"
dpkg -x "$servidores" "$raiz"
exec_linha="$(sed -n 's/^Exec=//p' "$raiz/usr/share/applications/gg.skirmara.Skirmara.desktop")"
[ -x "$raiz/usr/bin/${exec_linha%% *}" ] || falha "the menu entry starts '$exec_linha', which the package lacks"
bash "$aqui/testar_instalacao.sh" raiz "$raiz" "$versao"

mkdir -p "$trabalho/lobby"
"$raiz/usr/bin/skirmara-lobby" --listen 127.0.0.1:0 --data-dir "$trabalho/lobby" >"$trabalho/lobby.out" 2>&1 &
lobby=$!
for _ in $(seq 100); do
  grep -q '^listening on 127\.0\.0\.1:' "$trabalho/lobby.out" && break
  kill -0 "$lobby" 2>/dev/null || break
  sleep 0.1
done
grep -q '^listening on 127\.0\.0\.1:' "$trabalho/lobby.out" || falha "the lobby did not start: $(cat "$trabalho/lobby.out")"
echo "ok: the unpacked lobby server listens"
"$raiz/usr/bin/skirmara-sala" --help >/dev/null || falha "the unpacked room server's --help exited with $?"
echo "ok: the unpacked room server runs"
