#!/bin/bash
# exit_codes_test.sh DIST WORK
# kestrune-host as a user runs it, from a folder of its own under Wine: for
# each case of the table, the exit code, a text the output must hold (and
# one it must not), and what is left of the case's sample file.
set -uo pipefail
dist=$1 work=$2
failures=0
checked=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
winpath() { winepath -w "$1" 2>/dev/null; }

rm -rf "$work"
mkdir -p "$work" || exit 1
# Host folders: everything the package ships, or all but one file.
make_host() {
    local name=$1 missing=${2:-}
    mkdir -p "$work/$name"
    cp "$dist"/*.dll "$dist"/*.exe "$work/$name/" && cp -r "$dist/Plug-Ins" "$work/$name/" || return 1
    [ -z "$missing" ] || rm -f "$work/$name/$missing"
}
make_host full && make_host no-library Kestrune.dll && make_host no-cloakra Cloakra.dll &&
    make_host no-wiper kestrune.exe || { echo "FAIL: cannot make the host folders"; exit 1; }

profile=$(wine cmd /c 'echo %USERPROFILE%' 2>/dev/null | tr -d '\r')
windows=$(wine cmd /c 'echo %WINDIR%' 2>/dev/null | tr -d '\r')
[ -n "$profile" ] && [ -n "$windows" ] || { echo "FAIL: no profile or Windows folder from Wine"; exit 1; }
sample=$work/sample.bin
temp=$work/temp
win_work=$(winpath "$work")

# host | setup | exit | the output holds | the output lacks | the sample afterwards | arguments
# (host@other: the host folder's program, run with the folder other as the
# current directory).
# Setups: options=LINE writes options.ini beside the host ([SecureDelete] and
# LINE), userpath=FOLDER writes UserPath.ini; "-" for none. @SAMPLE@ is a
# fresh file of 300,000 bytes, @MISSING@ a path that does not exist, @TEMP@ a
# folder holding two files.
cases=(
    # Commands, help and the version.
    'full|-|2|kestrune-host: unknown command "bogus" ("kestrune-host --help" lists the commands)|A subcommand is required|kept|bogus'
    'full|-|2|kestrune-host disk: unknown command "bogus"|A subcommand is required|kept|disk bogus'
    'full|-|0|Usage: kestrune-host [OPTIONS] SUBCOMMAND||kept|help'
    'full|-|0|Usage: kestrune-host [OPTIONS] SUBCOMMAND||kept|/?'
    'full|-|0|3  stopped with Ctrl+C or Ctrl+Break||kept|--help'
    'full|-|0|Usage: kestrune-host wipe [OPTIONS] path||kept|wipe /?'
    'full|-|0|Usage: kestrune-host disk mount||kept|help disk mount'
    'full|-|2|kestrune-host: unknown command "bogus"||kept|help bogus'
    'full|-|0|Kestrune.dll 1.0.0.1 (||kept|--version'
    'full|-|2|The following argument was not expected: extra||kept|vista extra'
    'full|-|2|--bogus||kept|vista --bogus'
    # Result codes.
    'full|-|0|0x02A1A002 (refused: the pass count is not greater than 0)||kept|codes 0x02A1A002'
    'full|-|0|0x02A1A002 (refused||kept|codes 44146690'
    'full|-|0|0x00000000 (success)||kept|codes 0'
    'full|-|1|0x12345678: unknown code, not one of Kestrune.dll'"'"'s||kept|codes 0x12345678'
    'full|-|1|0x0000000C: unknown code||kept|codes 12'
    'full|-|2|"zzz" is not a result code: give a number such as 0x0E7DA002|success|kept|codes zzz'
    'full|-|2|"0x1234567890" is not a result code||kept|codes 0x1234567890'
    'full|-|2|"0x" is not a result code||kept|codes 0x'
    # Pass counts: the same check everywhere, 0 is 0.
    'full|-|2|--passes "abc" is not a number of rounds: give a whole number from 0 to 100|Value|kept|wipe @SAMPLE@ -p abc'
    'full|-|2|--passes 101 is out of range: give 0 to 100 rounds||kept|wipe @SAMPLE@ --passes 101'
    'full|-|2|--passes -1 is out of range: give 0 to 100 rounds||kept|wipe @SAMPLE@ --passes -1'
    'full|-|2|--passes "3x" is not a number of rounds||kept|shred @SAMPLE@ -p 3x'
    'full|-|2|--passes 0 is out of range: give 1 to 100 rounds||kept|shred @SAMPLE@ --passes 0'
    'full|-|2|--passes 101 is out of range: give 1 to 100 rounds||kept|wipe-free @SAMPLE@ -p 101'
    'full|-|2|--passes: 1 required N missing||kept|wipe @SAMPLE@ --passes='
    'full|options=Wipe=-2|2|the stored pass count ("Wipe" in options.ini beside this program) is -2, out of range: give --passes 0 to 100, or store another with "options set-wipe N"||kept|wipe @SAMPLE@'
    'full|options=Wipe=0|2|the stored pass count ("Wipe" in options.ini beside this program) is 0, out of range: give --passes 1 to 100||kept|shred @SAMPLE@'
    'full|options=Clean=500|2|the stored pass count ("Clean" in options.ini beside this program) is 500||kept|wipe-free @SAMPLE@'
    'full|-|0|with 0 rounds (0 writes of every byte)||gone|wipe @SAMPLE@ --passes 0'
    'full|options=Wipe=0|0|with 0 rounds||gone|wipe @SAMPLE@'
    # Paths, progress and --quiet.
    'full|-|1|@MISSING@ does not exist||kept|wipe @MISSING@ -p 1'
    'full|-|1|@MISSING@ does not exist|Kestrune:|kept|shred @MISSING@ -p 1'
    'full|-|1|@MISSING@ does not exist|SafeFree:|kept|wipe-free @MISSING@ -p 1'
    'full|-|0|] 100% ...||gone|wipe @SAMPLE@ -p 1'
    'full|-|0|Kestrune2: 0; 1 file reported progress (5 blocks)|] 100%|gone|wipe @SAMPLE@ -p 1 --quiet'
    'full|-|0|Kestrune: 0x00000000 (success)|] 100%|gone|shred @SAMPLE@ -p 1 -q'
    'full|-|0|] 100% |still there|gone|shred @SAMPLE@ -p 1'
    # Missing files are named.
    'no-library|-|5|kestrune-host: Kestrune.dll is missing beside this program (@HOST@\Kestrune.dll)||kept|vista'
    'no-library|-|5|Kestrune.dll is missing beside this program||kept|wipe @SAMPLE@ -p 1'
    'no-library|-|0|Usage: kestrune-host [OPTIONS] SUBCOMMAND||kept|--help'
    'no-library|-|0|Kestrune.dll not loaded||kept|--version'
    'no-cloakra|-|5|kestrune-host: Kestrune.dll cannot be loaded: Cloakra.dll is missing beside it (@HOST@\Cloakra.dll)||kept|vista'
    # Never the files of the current directory in place of those beside the program.
    'no-library@full|-|5|Kestrune.dll is missing beside this program (@HOST@\Kestrune.dll)|IsVistaOrLater|kept|vista'
    'no-cloakra@full|-|5|Cloakra.dll is missing beside it (@HOST@\Cloakra.dll)|IsVistaOrLater|kept|vista'
    'no-wiper|-|5|kestrune.exe is missing beside this program (@HOST@\kestrune.exe)||kept|shred @SAMPLE@ -p 1'
    'no-wiper|-|5|SafeFree: 0x03F7A001 (failed: kestrune.exe beside the host cannot be started)||kept|wipe-free @SAMPLE@ -p 1'
    # The temporary folder is named; one that is never emptied is refused.
    'full|userpath=@TEMP@|0|Emptying @TEMP@ (recorded in UserPath.ini beside this program)||kept|clean-temp'
    'full|userpath=@TEMP@|0|DeleteLocalUserTmpFiles: 0 (2 files, |path=|kept|clean-temp --quiet'
    'full|userpath=temp|4|the temporary folder temp (recorded in UserPath.ini beside this program) is never emptied: it is not a full path|DeleteLocalUserTmpFiles: 0|kept|clean-temp'
    'full|userpath=C:\|4|is never emptied: it is a drive or share root||kept|clean-temp'
    'full|userpath=\\server\share|4|is never emptied: it is a drive or share root||kept|clean-temp'
    "full|userpath=$profile|4|the temporary folder $profile (recorded in UserPath.ini beside this program) is never emptied: it is the user's profile folder||kept|clean-temp"
    "full|userpath=$profile\\.|4|is never emptied: it is the user's profile folder||kept|clean-temp"
    "full|userpath=$windows|4|is never emptied: it is the Windows folder||kept|clean-temp"
)

for row in "${cases[@]}"; do
    IFS='|' read -r host setup expected holds lacks after args <<<"$row"
    checked=$((checked + 1))
    current=${host#*@}
    host=${host%@*}
    folder=$work/$host
    rm -f "$folder/options.ini" "$folder/UserPath.ini" "$sample"
    rm -rf "$temp"
    head -c 300000 /dev/zero | tr '\0' 's' >"$sample"
    mkdir -p "$temp/sub" && echo a >"$temp/a.tmp" && echo b >"$temp/sub/b.tmp"
    substitute() {
        local text=$1
        text=${text//@SAMPLE@/$win_work\\sample.bin}
        text=${text//@MISSING@/$win_work\\missing.bin}
        text=${text//@TEMP@/$win_work\\temp}
        text=${text//@HOST@/$win_work\\$host}
        printf '%s' "$text"
    }
    case $setup in
    options=*) printf '[SecureDelete]\r\n%s\r\n' "${setup#options=}" >"$folder/options.ini" ;;
    userpath=*) printf '[Path]\r\nTEMP=%s\r\n' "$(substitute "${setup#userpath=}")" >"$folder/UserPath.ini" ;;
    esac
    read -r -a words <<<"$(substitute "$args")"
    output=$(cd "$work/$current" && wine "$folder/kestrune-host.exe" "${words[@]}" 2>&1 | tr -d '\r'; exit "${PIPESTATUS[0]}")
    status=$?
    holds=$(substitute "$holds")
    lacks=$(substitute "$lacks")
    problems=()
    [ "$status" -eq "$expected" ] || problems+=("exit $status, expected $expected")
    [ -z "$holds" ] || grep -qF -- "$holds" <<<"$output" || problems+=("no \"$holds\"")
    [ -z "$lacks" ] || ! grep -qF -- "$lacks" <<<"$output" || problems+=("\"$lacks\" shown")
    case $after in
    kept) [ -f "$sample" ] && [ "$(stat -c %s "$sample")" -eq 300000 ] && ! grep -q '[^s]' "$sample" ||
        problems+=("the sample was changed") ;;
    gone) [ ! -e "$sample" ] || problems+=("the sample is still there") ;;
    esac
    if [[ $args == clean-temp* ]] && [ "$expected" -eq 0 ]; then
        [ -z "$(find "$temp" -type f)" ] || problems+=("the temporary folder was not emptied")
    elif [[ $args == clean-temp* ]]; then
        [ "$(find "$temp" -type f | wc -l)" -eq 2 ] || problems+=("files of the temporary folder went")
    fi
    if [ ${#problems[@]} -gt 0 ]; then
        fail "[$host] kestrune-host ${words[*]}: $(IFS=';'; echo "${problems[*]}")"
        sed 's/^/    | /' <<<"$output" | head -20
    fi
done

# Into a pipe the progress comes as lines: no carriage return redraws a bar.
head -c 300000 /dev/zero | tr '\0' 's' >"$sample"
(cd "$work/full" && wine ./kestrune-host.exe wipe "$(winpath "$sample")" -p 1 >"$work/piped.txt" 2>&1)
checked=$((checked + 1))
if sed 's/\r$//' "$work/piped.txt" | grep -q $'\r'; then
    fail "the progress redraws itself into a pipe"
elif [ "$(grep -c '^\[[#.]*\] *[0-9]*% ' "$work/piped.txt")" -ne 5 ]; then
    fail "not one line per block of the 300,000-byte file: $(grep -c '% ' "$work/piped.txt") progress lines"
fi

if [ "$failures" -eq 0 ]; then
    echo "PASSED: $checked cases of kestrune-host's exit codes and messages"
    exit 0
fi
echo "$failures of $checked cases failed"
exit 1
