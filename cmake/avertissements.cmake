# Les avertissements sont des erreurs dans tout le code de l'hôte.
function(tolvex_avertissements cible)
  target_compile_options(${cible} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()
