# Sourced by scripts/deps.sh: apt's source entries, read in both of the forms Debian 12 uses. A
# machine set up by Debian's installer or debootstrap has one-line entries in
# /etc/apt/sources.list ("deb [options] URI suite components"); cloud and container images often
# have deb822 stanzas in /etc/apt/sources.list.d/*.sources; some have both. Only the files apt
# itself reads count (sources.list, sources.list.d/*.list and *.sources), so a file set aside
# under another name is not taken for a live entry.

apt_source_files() { # apt's folder (/etc/apt) -> the files apt reads, one a line
  local etc=$1 f
  [ -f "$etc/sources.list" ] && echo "$etc/sources.list"
  for f in "$etc"/sources.list.d/*.list "$etc"/sources.list.d/*.sources; do
    [ -f "$f" ] && echo "$f"
  done
  return 0
}

has_deb_src() { # apt's folder -> whether apt has a live deb-src entry
  local f
  while IFS= read -r f; do
    case $f in
      *.sources) awk 'tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb-src") found = 1 }
                      END { exit !found }' "$f" && return 0 ;;
      *) grep -qE '^[[:space:]]*deb-src[[:space:]]' "$f" && return 0 ;;
    esac
  done < <(apt_source_files "$1")
  return 1
}

# apt's folder, the release's code name (bookworm) -> deb822 stanzas of type deb-src for every
# binary entry of that release (bookworm, bookworm-updates, bookworm-security...), in either form,
# with the same archive, suites, components and signing key. Entries of other suites (a vendor's
# own repository) are left out: they may offer no sources, and apt-get update would then fail.
deb_src_stanzas() {
  local etc=$1 codename=$2 f
  while IFS= read -r f; do
    case $f in
      *.sources)
        # A stanza ends at an empty line; "Suites:" is kept only with the release's own suites.
        awk -v release="$codename" '
          function flush() {
            if (isdeb && !disabled && uris != "" && suites != "") {
              printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", uris, suites, comps
              if (key != "") printf "Signed-By: %s\n", key
              printf "\n"
            }
            isdeb = disabled = 0; uris = suites = comps = key = ""
          }
          /^[[:space:]]*#/ { next }
          /^[[:space:]]*$/ { flush(); next }
          {
            field = tolower($1); value = $0; sub(/^[^:]*:[[:space:]]*/, "", value)
            if (field == "types:") { n = split(value, t, /[[:space:]]+/); for (i = 1; i <= n; i++) if (t[i] == "deb") isdeb = 1 }
            else if (field == "uris:") uris = value
            else if (field == "components:") comps = value
            else if (field == "signed-by:") key = value
            else if (field == "enabled:" && tolower(value) == "no") disabled = 1
            else if (field == "suites:") {
              n = split(value, s, /[[:space:]]+/)
              for (i = 1; i <= n; i++) if (s[i] == release || index(s[i], release "-") == 1) suites = suites (suites == "" ? "" : " ") s[i]
            }
          }
          END { flush() }' "$f" ;;
      *)
        # deb [ options ] URI suite component...
        awk -v release="$codename" '
          $1 != "deb" { next }
          {
            key = ""; i = 2
            if ($2 ~ /^\[/) {
              for (; i <= NF; i++) {
                opt = $i; gsub(/[][]/, "", opt)
                if (opt ~ /^signed-by=/) { key = opt; sub(/^signed-by=/, "", key) }
                if ($i ~ /\]$/) { i++; break }
              }
            }
            uri = $i; suite = $(i + 1); comps = ""
            for (j = i + 2; j <= NF && $j !~ /^#/; j++) comps = comps (comps == "" ? "" : " ") $j
            if (suite != release && index(suite, release "-") != 1) next
            printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", uri, suite, comps
            if (key != "") printf "Signed-By: %s\n", key
            printf "\n"
          }' "$f" ;;
    esac
  done < <(apt_source_files "$etc")
}
