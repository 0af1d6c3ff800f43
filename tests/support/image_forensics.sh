# Sourced by the forensic tests: what of a fixture is still readable in an
# unmounted ext4 or NTFS image ($img, $fstype of small_drive.sh).
#   content_count TEXT             occurrences of an ASCII marker in the image
#   names_report LABEL NAMES_FILE  how many of the names (one a line) are
#                                  readable, and in which structure; sets
#                                  names_found and names_places
# Names are searched as the file system stores them: UTF-8 on ext4, UTF-16LE
# on NTFS. A hit's structure is told by the block it lies in: on NTFS a file
# record ("FILE", in use or free), a folder's index block ("INDX") or a page
# of the log file ("RSTR", "RCRD"); on ext4 a block in use by a folder, in
# use by something else, or free.

content_count() { LC_ALL=C grep -o -a -F -- "$1" "$img" | wc -l; }

# \xHH... of TEXT in ENCODING, a pattern for grep -P.
hex_pattern() {
    printf '%s' "$1" | iconv -f UTF-8 -t "$2" | od -An -v -tx1 | tr -s ' \n' '  ' | sed 's/^ *//; s/ *$//; s/ /\\x/g; s/^/\\x/'
}

bytes_at() { od -An -c -j "$1" -N "$2" "$img" | tr -d ' \n'; }

ntfs_place() {
    local offset=$1 record block signature flags
    record=$((offset / 1024 * 1024))
    block=$((offset / 4096 * 4096))
    if [ "$(bytes_at "$record" 4)" = FILE ]; then
        flags=$(od -An -tu1 -j $((record + 22)) -N 1 "$img" | tr -d ' ')
        if [ $((flags & 1)) -eq 1 ]; then echo "file-record-in-use"; else echo "file-record-free"; fi
        return
    fi
    signature=$(bytes_at "$block" 4)
    case "$signature" in
    INDX) echo "folder-index" ;;
    RSTR | RCRD) echo "log-file" ;;
    *) echo "elsewhere" ;;
    esac
}

ext4_block_size() { dumpe2fs -h "$img" 2>/dev/null | awk -F: '/^Block size/ { gsub(/ /, "", $2); print $2 }'; }

ext4_place() {
    local block=$(($1 / ext4_block)) inode
    if ! debugfs -R "testb $block" "$img" 2>/dev/null | grep -q "marked in use"; then
        echo "free-block"
        return
    fi
    inode=$(debugfs -R "icheck $block" "$img" 2>/dev/null | awk 'NR == 2 { print $2 }')
    if [ -n "$inode" ] && [ "$inode" != "<block" ] &&
        debugfs -R "stat <$inode>" "$img" 2>/dev/null | grep -q "Type: directory"; then
        echo "folder-block-in-use"
    else
        echo "block-in-use"
    fi
}

names_report() {
    local label=$1 list=$2 encoding name pattern offset total=0 place
    local -A places=()
    local readable=()
    if [ "$fstype" = ntfs ]; then encoding=UTF-16LE; else encoding=UTF-8; fi
    [ "$fstype" = ext4 ] && ext4_block=$(ext4_block_size)
    names_found=0
    while IFS= read -r name; do
        total=$((total + 1))
        pattern=$(hex_pattern "$name" "$encoding")
        local found=""
        while IFS= read -r offset; do
            [ -n "$offset" ] || continue
            if [ "$fstype" = ntfs ]; then place=$(ntfs_place "$offset"); else place=$(ext4_place "$offset"); fi
            places[$place]=$((${places[$place]:-0} + 1))
            found+="${found:+ }$place@$offset"
        done < <(LC_ALL=C grep -obUaP -- "$pattern" "$img" | cut -d: -f1)
        if [ -n "$found" ]; then
            names_found=$((names_found + 1))
            readable+=("$name: $found")
        fi
    done <"$list"
    names_places=""
    for place in "${!places[@]}"; do names_places+="${names_places:+, }$place ${places[$place]}"; done
    echo "names $label: $names_found of $total readable${names_places:+ (copies: $names_places)}"
    if [ "$names_found" -gt 0 ] && [ "$label" != before ]; then
        printf '  still readable: %s\n' "${readable[@]}"
    fi
}
