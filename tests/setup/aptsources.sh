#!/usr/bin/env bash
# scripts/aptsources.sh against apt folders in the forms Debian 12 machines have: the one-line
# sources.list of the installer and debootstrap, deb822 .sources files of cloud images, both, and
# the traps around them (a vendor's repository, a disabled stanza, a file apt does not read, a
# deb-src entry that is only a comment).
set -u
source "$(dirname "$0")/../../scripts/aptsources.sh"
source "$(dirname "$0")/../support/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

apt_folder() { # name, then file=content pairs -> a fresh apt folder
  local dir=$work/$1; shift
  mkdir -p "$dir/sources.list.d"
  local pair
  for pair in "$@"; do printf '%b' "${pair#*=}" >"$dir/${pair%%=*}"; done
  echo "$dir"
}
key=/usr/share/keyrings/debian-archive-keyring.gpg
stanza() { # uri suites components [key] -> the deb-src stanza expected
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n' "$1" "$2" "$3"
  [ -n "${4:-}" ] && printf 'Signed-By: %s\n' "$4"
  printf '\n'
}
expect() { # description, apt folder, expected stanzas
  local got; got=$(deb_src_stanzas "$2" bookworm)
  check "$1" [ "$got" = "$3" ]
  [ "$got" = "$3" ] || diff <(echo "$3") <(echo "$got")
}

one_line=$(apt_folder one-line "sources.list=deb http://deb.debian.org/debian bookworm main\n# deb-src http://deb.debian.org/debian bookworm main\n\ndeb [arch=amd64 signed-by=$key] http://security.debian.org/debian-security bookworm-security main contrib # security\ndeb http://vendor.example/apt stable main\n")
expect "one-line sources.list: every bookworm entry, options and comments read, the vendor's left out" "$one_line" \
  "$(stanza http://deb.debian.org/debian bookworm main
    stanza http://security.debian.org/debian-security bookworm-security 'main contrib' "$key")"
check "a commented deb-src line is no deb-src entry" not has_deb_src "$one_line"

deb822=$(apt_folder deb822 "sources.list.d/debian.sources=Types: deb\n# a comment\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: $key\n\nTypes: deb\nURIs: http://deb.debian.org/debian-security\nSuites: bookworm-security\nComponents: main\nSigned-By: $key\n" \
  "sources.list.d/vendor.sources=Types: deb\nURIs: http://vendor.example/apt\nSuites: stable\nComponents: main\n" \
  "sources.list.d/off.sources=Enabled: no\nTypes: deb\nURIs: http://off.example/debian\nSuites: bookworm\nComponents: main\n" \
  "sources.list.d/old.list.disabled=deb-src http://deb.debian.org/debian bookworm main\n")
expect ".sources files: each stanza of the release, the vendor's and a disabled one left out" "$deb822" \
  "$(stanza http://deb.debian.org/debian 'bookworm bookworm-updates' main "$key"
    stanza http://deb.debian.org/debian-security bookworm-security main "$key")"
check "a file apt does not read holds no live deb-src entry" not has_deb_src "$deb822"

both=$(apt_folder both "sources.list=deb http://deb.debian.org/debian bookworm main\n" \
  "sources.list.d/security.sources=Types: deb\nURIs: http://deb.debian.org/debian-security\nSuites: bookworm-security\nComponents: main\n")
expect "both forms together: the entries of each" "$both" \
  "$(stanza http://deb.debian.org/debian bookworm main
    stanza http://deb.debian.org/debian-security bookworm-security main)"

none=$(apt_folder none "sources.list=deb http://vendor.example/apt stable main\n")
expect "no Debian entry: nothing to copy" "$none" ""

for form in "sources.list=deb-src http://deb.debian.org/debian bookworm main\n" \
            "sources.list.d/debian.sources=Types: deb deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\n" \
            "sources.list.d/src.list=  deb-src [trusted=yes] http://deb.debian.org/debian bookworm main\n"; do
  check "a live deb-src entry is found (${form%%=*})" has_deb_src "$(apt_folder "has-$RANDOM" "$form")"
done
exit "$failures"
