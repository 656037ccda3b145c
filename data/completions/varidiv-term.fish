# SPDX-License-Identifier: MIT
# fish completion for varidiv-term.
complete -c varidiv-term -f
complete -c varidiv-term -l once -d 'Print the panel once and exit'
complete -c varidiv-term -l json -d 'Print one JSON object with the texts and values'
complete -c varidiv-term -l format -x -d 'Print a template with its {fields} filled in'
complete -c varidiv-term -l waybar -d 'Print one status-bar object for waybar'
complete -c varidiv-term -l i3blocks -d 'Print one status-bar object for i3blocks'
complete -c varidiv-term -l follow -d 'With --format, --json, --waybar or --i3blocks: keep printing, each minute'
complete -c varidiv-term -l at -x -d 'Compute for a time (ISO 8601 or @SECONDS) instead of now'
complete -c varidiv-term -l ascii -d 'Draw the picture in ASCII'
complete -c varidiv-term -l south -d 'Show the moon as seen from the southern hemisphere'
complete -c varidiv-term -s h -l help -d 'Show the help and exit'
complete -c varidiv-term -l version -d 'Show the version and exit'
