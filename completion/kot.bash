# bash completion of kot: the options come from the program's own table (kot --list-options),
# file names follow the options whose argument is a FILE, and keywords are the dictionary's
# headings (kot --complete), from the dictionary the command line names.

_kot() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  local kot=${COMP_WORDS[0]}
  [[ $kot == */* && -x $kot ]] || kot=kot
  local forms argument summary form
  local -a options=() file_options=() argument_options=()
  while IFS=$'\t' read -r forms argument summary; do
    for form in $forms; do
      options+=("$form")
      [[ -n $argument ]] && argument_options+=("$form")
      [[ $argument == FILE ]] && file_options+=("$form")
    done
  done < <("$kot" --list-options 2>/dev/null)

  COMPREPLY=()
  local word
  for word in "${file_options[@]}"; do
    if [[ $prev == "$word" ]]; then
      COMPREPLY=($(compgen -f -- "$cur"))
      compopt -o filenames 2>/dev/null
      return 0
    fi
  done
  for word in "${argument_options[@]}"; do
    [[ $prev == "$word" ]] && return 0
  done
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "${options[*]}" -- "$cur"))
    return 0
  fi
  [[ -z $cur ]] && return 0
  # The words that choose the dictionary, as the command line gives them.
  local -a chosen=()
  local i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      -f | --file | -q | --config | -D | --dictionary | -d | --device)
        chosen+=("${COMP_WORDS[i]}" "${COMP_WORDS[i + 1]}")
        ((i++))
        ;;
      -u | --utf8) chosen+=("${COMP_WORDS[i]}") ;;
    esac
  done
  local IFS=$'\n'
  COMPREPLY=($("$kot" "${chosen[@]}" --complete "$cur" 2>/dev/null))
  compopt -o nosort 2>/dev/null
  return 0
}
complete -F _kot kot
