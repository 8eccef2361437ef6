# Constructions d'essai instrumentées : une seule famille de sanitizers à la fois.
option(TOLVEX_SANITIZERS "Construire avec AddressSanitizer et UndefinedBehaviorSanitizer" OFF)
option(TOLVEX_TSAN "Construire avec ThreadSanitizer" OFF)
option(TOLVEX_FUZZ "Construire les cibles libFuzzer (clang), tout l'hôte instrumenté" OFF)

if((TOLVEX_SANITIZERS AND TOLVEX_TSAN) OR (TOLVEX_FUZZ AND TOLVEX_TSAN))
  message(FATAL_ERROR "ThreadSanitizer ne se combine pas avec AddressSanitizer")
endif()
if(TOLVEX_SANITIZERS)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TOLVEX_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(TOLVEX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TOLVEX_FUZZ demande clang (-fsanitize=fuzzer)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# Clang 16 à 18 sait faire les membres spéciaux conditionnellement triviaux qu'exige le
# <expected> de libstdc++ 12, mais annonce une valeur de __cpp_concepts trop ancienne pour
# qu'il s'active.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 16
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
  add_compile_options(-U__cpp_concepts -D__cpp_concepts=202002L)
endif()
