# CHANGELOG.md in Debian's change log format, for the .deb's changelog.gz:
#   awk -v package=mkskills -v maintainer='Name <address>' -f debian-changelog.awk CHANGELOG.md
# Each "## VERSION — YYYY-MM-DD" section becomes one entry; its paragraphs,
# "### Part" headings and "- " items (with their indented continuation lines)
# are rewrapped to 80 columns, without the Markdown backquotes.

# Prints Text in lines of at most 80 columns: the first after First, the rest
# after Rest.
function wrap(Text, First, Rest,    Count, Words, I, Line, Empty) {
    Count = split(Text, Words, " ")
    Line = First
    Empty = 1
    for (I = 1; I <= Count; I++) {
        if (!Empty && length(Line) + 1 + length(Words[I]) > 80) {
            print Line
            Line = Rest
            Empty = 1
        }
        Line = Line (Empty ? "" : " ") Words[I]
        Empty = 0
    }
    if (!Empty)
        print Line
}

# Prints the block gathered so far: an item or a paragraph.
function flush() {
    if (Block != "") {
        if (Gap)
            print ""
        if (IsItem)
            wrap(Block, "  * ", "    ")
        else
            wrap(Block, "  ", "  ")
        Gap = 0
    }
    Block = ""
}

function close_entry(    Command, Date) {
    flush()
    if (Version == "")
        return
    Command = "date -u -R -d '" Day " 00:00:00'"
    if ((Command | getline Date) <= 0) {
        print "debian-changelog.awk: bad date " Day > "/dev/stderr"
        exit 1
    }
    close(Command)
    print ""
    print " -- " maintainer "  " Date
    Version = ""
}

{ gsub(/`/, "") }

# Changes not yet in a version are left out: the package's newest entry is
# the version it was built as.
/^## Unreleased/ {
    close_entry()
    next
}

/^## / {
    close_entry()
    if (Entries++)
        print ""
    Version = $2
    Day = $NF
    print package " (" Version ") stable; urgency=medium"
    Gap = 1
    next
}

Version == "" { next }        # the title, the text above the first version and Unreleased

/^### / {
    flush()
    Block = substr($0, 5) ":"
    IsItem = 0
    flush()
    next
}

/^- / {
    flush()
    Block = substr($0, 3)
    IsItem = 1
    next
}

/^[ \t]*$/ {
    flush()
    Gap = 1
    next
}

{
    Line = $0
    sub(/^ +/, "", Line)
    if (Block == "")
        IsItem = 0
    Block = Block (Block == "" ? "" : " ") Line
}

END { close_entry() }
