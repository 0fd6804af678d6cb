# SPDX-License-Identifier: GPL-3.0-or-later
# The main window's built-in sound library (assets/tick.sdl) is compiled into the program as
# a byte array, so the window has its one sound before any file is read.
set(builtin_sound_input ${CMAKE_CURRENT_SOURCE_DIR}/assets/tick.sdl)
set(builtin_sound_output ${CMAKE_CURRENT_BINARY_DIR}/generated/BuiltinSoundData.cpp)
add_custom_command(
  OUTPUT ${builtin_sound_output}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${builtin_sound_input} -DOUTPUT=${builtin_sound_output}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/EmbedBytes.cmake
  DEPENDS ${builtin_sound_input} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/EmbedBytes.cmake
  COMMENT "Embedding assets/tick.sdl"
  VERBATIM)
target_sources(teskra_game PRIVATE ${builtin_sound_output})
