# SPDX-License-Identifier: MIT
# bash completion for varidiv-term: its options; the values of --format, --at, --until and --count
# are free text, and so is the month that may follow --calendar.
_varidiv_term()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    case $prev in
        --format | --at | --until | --count | --calendar) return 0 ;;
    esac
    if [[ $cur == -* ]]; then
        local options="--once --json --format --waybar --i3blocks --follow --at --ascii --south
                       --phases --count --until --calendar -3 --three --monday --ics
                       -h --help --version"
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    fi
    return 0
}
complete -F _varidiv_term varidiv-term
