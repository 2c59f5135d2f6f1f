# fish completion of kot: the options come from the program's own table (kot --list-options),
# file names follow the options whose argument is a FILE, and keywords are the dictionary's
# headings (kot --complete), from the dictionary the command line names.

complete -c kot -f

for line in (kot --list-options 2>/dev/null)
    set -l fields (string split \t -- $line)
    set -l how -f
    if test "$fields[2]" = FILE
        set how -r -F
    else if test -n "$fields[2]"
        set how -x
    end
    for form in (string split ' ' -- $fields[1])
        if string match -q -- '--*' $form
            complete -c kot -l (string sub -s 3 -- $form) $how -d "$fields[3]"
        else
            complete -c kot -s (string sub -s 2 -- $form) $how -d "$fields[3]"
        end
    end
end

function __kot_headings
    set -l words (commandline -opc)
    set -l current (commandline -ct)
    test -n "$current"; or return
    string match -q -- '-*' $current; and return
    set -l chosen
    set -l i 2
    while test $i -le (count $words)
        switch $words[$i]
            case -f --file -q --config -D --dictionary -d --device
                set chosen $chosen $words[$i] $words[(math $i + 1)]
                set i (math $i + 1)
            case -u --utf8
                set chosen $chosen $words[$i]
        end
        set i (math $i + 1)
    end
    $words[1] $chosen --complete $current 2>/dev/null
end

complete -c kot -a '(__kot_headings)'
