# SPDX-License-Identifier: MIT
# bash completion for varidiv-term: its options; the values of --format and --at are free text.
_varidiv_term()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    case $prev in
        --format | --at) return 0 ;;
    esac
    if [[ $cur == -* ]]; then
        local options="--once --json --format --waybar --i3blocks --follow --at --ascii --south
                       -h --help --version"
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    fi
    return 0
}
complete -F _varidiv_term varidiv-term
