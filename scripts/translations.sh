#!/usr/bin/env bash
# Collects the window's tr("…") and the core's and rzk-cli's Tr("…") into data/translations/rzk_en.ts, for Qt
# Linguist: new texts come in unfinished, vanished ones go. With --check it writes a copy into the folder
# named instead (the tree's file stays as it was) and fails when a text there has no finished translation.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
ts=data/translations/rzk_en.ts
if [ "${1:-}" = --check ]; then
  cp "$ts" "$2/rzk_en.ts"
  ts=$2/rzk_en.ts
fi
"$lupdate" -silent -locations none -no-obsolete -no-ui-lines -tr-function-alias QT_TR_NOOP+=Tr,QT_TR_NOOP+=TrMark \
  -source-language ru_RU -target-language en_GB src -ts "$ts" 2>&1 | { grep -v -e "lacks Q_OBJECT macro" -e "Qualifying with unknown namespace" || true; }
if [ "${1:-}" = --check ]; then
  untranslated=$(grep -c -E 'type="unfinished"|<translation></translation>|<translation/>' "$ts" || true)
  if [ "$untranslated" != 0 ]; then
    echo "$untranslated texts have no English translation:" >&2
    grep -B1 -E 'type="unfinished"|<translation></translation>|<translation/>' "$ts" | grep '<source>' >&2
    exit 1
  fi
  echo "every text has its translation: $(grep -c '<source>' "$ts") texts"
fi
