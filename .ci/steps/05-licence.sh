#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every tracked source file names its licence on its first line (tools/spdx.sh adds the line to
# files that lack it), and the licence file is there.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh

[ -s LICENSE ] && grep -q '^MIT License$' LICENSE || fail "no MIT LICENSE at the root"
sh tools/spdx.sh --check || fail "source files without their SPDX line"
say "passed"
