# Installation (`make install`) and the Debian package (`make package`): the
# program and its Spanish manual page, in the usual places under the prefix.
include(GNUInstallDirs)

install(TARGETS autocorreccion RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The page is the only manual of the program, so it goes into man1 itself,
# not into es/man1: `man autocorreccion` finds it whatever the locale is.
# Compressed without a name or time stamp, as Debian packages carry pages.
set(MANPAGE_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/man/autocorreccion.1)
set(MANPAGE_GZ ${CMAKE_CURRENT_BINARY_DIR}/autocorreccion.1.gz)
add_custom_command(
  OUTPUT ${MANPAGE_GZ}
  COMMAND gzip -9 -n -c ${MANPAGE_SOURCE} > ${MANPAGE_GZ}
  DEPENDS ${MANPAGE_SOURCE}
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(manpage ALL DEPENDS ${MANPAGE_GZ})
install(FILES ${MANPAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME autocorreccion)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Mantenimiento de autocorreccion <autocorreccion@example.org>"
    CACHE STRING "Maintainer field of the Debian package: Name <address>")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "autocorrección de ejercicios de electrónica / electronics exercise self-check")
set(CPACK_PACKAGE_DESCRIPTION [[
Programa de autocorrección para estudiantes de electrónica: se elige el
número de fórmula del ejercicio, se escriben los valores del circuito y se
leen todos los resultados intermedios y finales, en castellano, para
compararlos con el cálculo hecho a mano. Fórmulas: temporizador 555,
problema de las tres resistencias, polarización y análisis en alterna del
transistor bipolar, amplificador de dos etapas, cargador de baterías y
disipadores.

A self-check program for electronics students: pick the exercise's formula
number, type the circuit values and read back every intermediate and final
result, in Spanish, to compare with the figures worked by hand. Formulas:
555 timer, three-resistor problem, bipolar transistor bias and small-signal
analysis, two-stage amplifier, battery charger and heat sinks.]])
include(CPack)
