#!/usr/bin/env bash
# A translation the game cannot show is refused where the build compiles it, naming the
# character: one the game's font does not draw in a text the font draws, one the code page lacks,
# and a text the game does not have. The shipped English translation passes.
# Usage: refused_translation_test.sh CHECK-TRANSLATION MSGFMT EN.PO
set -euo pipefail
check="$1"
msgfmt="$2"
english="$3"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$msgfmt" --check -o "$scratch/en.mo" "$english"
"$check" en.po "$scratch/en.mo" || fail "the shipped English translation is refused"

# Each case: a translation, and what the refusal must say.
check_refused() {
    local name="$1" entry="$2" expected="$3"
    printf 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n%s\n' "$entry" \
        >"$scratch/$name.po"
    "$msgfmt" --check -o "$scratch/$name.mo" "$scratch/$name.po"
    local status=0
    "$check" "$name.po" "$scratch/$name.mo" 2>"$scratch/$name.err" || status=$?
    [[ $status -eq 1 ]] || fail "$name: exit status $status, not 1"
    grep -qF -- "$expected" "$scratch/$name.err" ||
        fail "$name: the refusal does not say '$expected': $(cat "$scratch/$name.err")"
}
# The font has no Ё, no double quote and no line break.
check_refused font-letter 'msgid "Новая игра"
msgstr "Ёлка"' 'the translation of "Новая игра" uses "Ё" (U+0401), which the game'"'"'s font does not draw'
check_refused font-quote 'msgid "Опции"
msgstr "\"Options\""' 'uses """ (U+0022)'
check_refused font-break 'msgid "Выход"
msgstr "Ex\nit"' 'uses "\n" (U+000A)'
check_refused code-page 'msgid "Да"
msgstr "Ναι"' 'uses "Ν" (U+039D), which Windows-1251 lacks'
check_refused unknown 'msgid "Нет такого текста"
msgstr "No such text"' '"Нет такого текста" is not a text of the game'
# Message boxes and the terminal are drawn by the system: any Windows-1251 character will do.
check_refused system-text 'msgid "ERROR"
msgstr "ОШИБКА «Ё»"

msgid "Выход"
msgstr "Ёxit"' 'the translation of "Выход" uses "Ё"'
grep -q "ERROR" "$scratch/system-text.err" && fail "a message box text was refused"
echo "refused translations are named"
