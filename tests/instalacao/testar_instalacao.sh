#!/usr/bin/env bash
# The installed game, checked as a player's machine sees it.
#   testar_instalacao.sh validar PACKAGING_DIR     the menu entry and the AppStream file pass their validators
#   testar_instalacao.sh prefixo BUILD_DIR VERSION  `cmake --install` into a temporary prefix, then the installed
#                                                   program prints its version and reaches the menu under Xvfb
#   testar_instalacao.sh raiz ROOT VERSION          the same start checks on a tree that is already installed
#                                                   (an unpacked .deb: ROOT/usr/bin/skirmara)
# Exit 77 (skipped) when a tool it needs is missing; scripts/setup --test installs them.
set -euo pipefail

falha() {
  echo "FAIL: $*" >&2
  exit 1
}
precisa() {
  for t in "$@"; do
    command -v "$t" >/dev/null || {
      echo "SKIP: $t not found (scripts/setup --test installs it)"
      exit 77
    }
  done
}

trabalho="$(mktemp -d)"
xvfb=""
limpar() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$trabalho"
}
trap limpar EXIT

# The installed program: the version it prints, then a real window on a private X server that draws the
# first menu frame (the start-up measurement prints that line and exits). Started through a link from
# elsewhere, as a menu or a PATH entry may start it.
arrancar() {
  local exe="$1" versao="$2"
  precisa Xvfb
  local saida
  saida="$("$exe" --version)" || falha "$exe --version exited with $?"
  [[ "$saida" == *"$versao"* ]] || falha "--version printed '$saida', not $versao"

  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$trabalho/ecra" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$trabalho/ecra" ] && break
    sleep 0.1
  done
  [ -s "$trabalho/ecra" ] || falha "Xvfb gave no display"

  mkdir -p "$trabalho/ligacao" "$trabalho/casa"
  ln -s "$exe" "$trabalho/ligacao/skirmara"
  local menu
  menu="$(cd / && env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb DISPLAY=":$(cat "$trabalho/ecra")" \
    HOME="$trabalho/casa" XDG_DATA_HOME="$trabalho/casa/data" XDG_CONFIG_HOME="$trabalho/casa/config" \
    SKIRMARA_MEDIR_ARRANQUE=1 timeout 60 "$trabalho/ligacao/skirmara" --data-dir "$trabalho/dados" 2>"$trabalho/erros")" ||
    falha "the installed program exited with $? before its menu: $(cat "$trabalho/erros")"
  [[ "$menu" == *"first menu frame"* ]] || falha "no menu frame: '$menu' $(cat "$trabalho/erros")"
  echo "ok: $exe --version and the menu under Xvfb"
}

case "${1:-}" in
  validar)
    precisa desktop-file-validate appstreamcli
    fonte="$2"
    desktop-file-validate "$fonte/gg.skirmara.Skirmara.desktop" || falha "desktop-file-validate"
    appstreamcli validate --no-net "$fonte/gg.skirmara.Skirmara.metainfo.xml" || falha "appstreamcli validate"
    ;;
  prefixo)
    build="$2" versao="$3"
    prefixo="$trabalho/prefixo"
    cmake --install "$build" --prefix "$prefixo" >"$trabalho/instalados" || falha "cmake --install"
    esperados=(
      bin/skirmara
      lib/skirmara/app.so
      lib/skirmara/skirmara.png
      share/applications/gg.skirmara.Skirmara.desktop
      share/metainfo/gg.skirmara.Skirmara.metainfo.xml
      share/icons/hicolor/scalable/apps/gg.skirmara.Skirmara.svg
    )
    for lado in 16 22 24 32 48 64 128 256; do
      esperados+=("share/icons/hicolor/${lado}x${lado}/apps/gg.skirmara.Skirmara.png")
    done
    # Each server program this build made is installed too.
    for servidor in "$build"/skirmara-*; do
      [ -x "$servidor" ] && esperados+=("bin/$(basename "$servidor")")
    done
    for f in "${esperados[@]}"; do
      [ -s "$prefixo/$f" ] || falha "not installed: $f"
    done
    ls "$prefixo"/lib/skirmara/assets/sons/*.wav >/dev/null 2>&1 || falha "no sounds installed"
    ls "$prefixo"/lib/skirmara/assets/cartas/*.webp >/dev/null 2>&1 || falha "no card pictures installed"
    # Nothing of the build's own folders or test programs comes along.
    [ ! -e "$prefixo/bin/data" ] || falha "bin/data installed: the host would not use the installed module"
    if find "$prefixo" -name 'test_*' -o -name 'bench_*' -o -name 'modulo_*' | grep -q .; then
      falha "test or benchmark programs installed: $(find "$prefixo" -name 'test_*' -o -name 'bench_*' -o -name 'modulo_*')"
    fi
    # Each rendered icon has its own size.
    if command -v identify >/dev/null && identify -version 2>/dev/null | grep -q ImageMagick; then
      for lado in 16 48 256; do
        [ "$(identify -format '%wx%h' "$prefixo/share/icons/hicolor/${lado}x${lado}/apps/gg.skirmara.Skirmara.png")" = "${lado}x${lado}" ] ||
          falha "the ${lado}px icon has another size"
      done
    fi
    arrancar "$prefixo/bin/skirmara" "$versao"
    ;;
  raiz)
    arrancar "$2/usr/bin/skirmara" "$3"
    ;;
  *)
    echo "usage: testar_instalacao.sh validar DIR | prefixo BUILD_DIR VERSION | raiz ROOT VERSION" >&2
    exit 2
    ;;
esac
