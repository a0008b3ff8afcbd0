#!/usr/bin/env bash
# Fetches and unpacks Debian source packages into DIR with apt-get source. The deb-src entry for this
# Debian release lives in an apt configuration of its own inside DIR, so the system's stays untouched.
#   cmake/fetch-debian-sources.sh DIR PACKAGE...
set -euo pipefail

dir=$1
shift
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
# The mirror the system already uses for this release's binary packages.
mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
         | awk -v release="$release" '$2 == release && $3 == "main" { print $1; exit }')
[ -n "$mirror" ] || { echo "no apt source for $release main" >&2; exit 1; }

apt="$dir/apt"
mkdir -p "$apt/sources.list.d" "$apt/lists/partial"
echo "deb-src $mirror $release main" > "$apt/sources.list.d/$release-sources.list"
options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/sources.list.d"
         -o Dir::State::Lists="$apt/lists" -o APT::Sandbox::User="$(id -un)")

apt-get "${options[@]}" update -qq
cd "$dir"
apt-get "${options[@]}" source -qq "$@"
