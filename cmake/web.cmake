# The web edition, built with emscripten: build/web/autocorreccion.js (the
# Node entry, a program of its own) and build/web/index.html (the page, one
# file with everything inline). Both use the software extended type, as
# long double is a 128-bit quad in WebAssembly.
set(WEB_OUTPUT_DIR ${CMAKE_BINARY_DIR} CACHE PATH "Where autocorreccion.js and index.html are written")

# End of input and output failures are exceptions, which emscripten leaves
# out unless asked for.
target_compile_options(platform PUBLIC -fexceptions)
target_link_options(platform INTERFACE -fexceptions)

# Options shared by both: no file system (the hosts read and write through
# JavaScript) and memory that grows for any length of line.
set(WEB_LINK_OPTIONS -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=1)

# Node: optimised for speed, the WebAssembly inside the script (one file is
# all there is), synchronous start, the exit status passed on; a #! line
# makes it a program.
foreach(library platform core_numbers core_runtime core_working core_marking formulas app)
  target_compile_options(${library} PRIVATE -O2)
endforeach()
add_library(node_streams STATIC platform/node_streams.cpp)
target_compile_options(node_streams PRIVATE -O2)
target_link_libraries(node_streams PUBLIC platform)
add_executable(autocorreccion_node hosts/node/main.cpp)
target_compile_options(autocorreccion_node PRIVATE -O2)
target_link_libraries(autocorreccion_node PRIVATE app node_streams)
target_link_options(autocorreccion_node PRIVATE -O2 ${WEB_LINK_OPTIONS} -sSINGLE_FILE=1 -sENVIRONMENT=node
                    -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0 --extern-pre-js ${PROJECT_SOURCE_DIR}/web/node_shebang.js)
set_target_properties(autocorreccion_node PROPERTIES OUTPUT_NAME autocorreccion RUNTIME_OUTPUT_DIRECTORY ${WEB_OUTPUT_DIR})
set_property(TARGET autocorreccion_node APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/node_shebang.js)
add_custom_command(TARGET autocorreccion_node POST_BUILD COMMAND chmod +x $<TARGET_FILE:autocorreccion_node>)

# The page: the same core optimised for size, the program suspended while it
# waits for a line (asyncify), started by web/page.js through a factory
# function, which hands it the WebAssembly that the page carries inline. Its
# entry runs the dialogue alone (the page has no files for answer tables), so
# the table and CSV code stay out of it.
# Each library again, compiled for size, using the small ones below it.
function(add_small_library library)
  get_target_property(sources ${library} SOURCES)
  get_target_property(includes ${library} INCLUDE_DIRECTORIES)
  add_library(${library}_small STATIC ${sources})
  target_include_directories(${library}_small PUBLIC ${includes})
  target_compile_options(${library}_small PUBLIC -fexceptions PRIVATE -Oz)
  target_link_options(${library}_small INTERFACE -fexceptions)
  target_link_libraries(${library}_small PUBLIC ${ARGN})
endfunction()
add_small_library(platform)
add_small_library(core_numbers platform_small)
add_small_library(core_runtime core_numbers_small)
add_small_library(core_working core_runtime_small)
add_small_library(core_marking core_working_small)
add_small_library(formulas core_runtime_small)
add_small_library(app formulas_small core_marking_small)
add_executable(autocorreccion_page hosts/page/main.cpp hosts/page/exercises.cpp)
target_compile_options(autocorreccion_page PRIVATE -Oz)
target_link_libraries(autocorreccion_page PRIVATE app_small)

# Asyncify instruments only the functions that may be on the stack while the
# program waits for a line: main, the program and its dialogue, the session
# and the menu (with the pass loop and the directory inside it), formula 36's
# pass, which asks its sub-menu, the dialogue's readers and the page's read,
# and the dynCall_* through which a call inside a try block is made. Every
# other function runs as compiled, which keeps the page's WebAssembly small.
# Each entry is one function's exact name in the WebAssembly names section
# as asyncify sees it, after the optimizer's inlining (a function with one
# caller is inside it, and is listed once a second caller makes it its own:
# Console::take_line, which the sheet's questions also call). None holds a "*", which would make it a
# pattern: the functions a read passes through take references and spans,
# never pointers. An entry that names no function makes the link warn. A
# function that comes to reach the read and is not here is caught by the test
# page_waits: it runs every transcript on page_check, the same host built for
# Node with these names kept and asyncify's own checks, and names every
# function on the stack of a read that is not instrumented.
set(PAGE_WAITS
    "main"
    "dynCall_iiii"
    "run_program(CommandLine const&, Host&, AnswerTableModes const&)"
    "(anonymous namespace)::run_dialogue(Options const&, Host&)"
    "run_session(Console&, PassDisplay const&)"
    "run_menu(Console&, PassDisplay const&)"
    "dynCall_iii"
    "dynCall_vii"
    "void formula_detail::plain_pass<(anonymous namespace)::TransistorBias>(PassInputs&, Screen&)"
    "(anonymous namespace)::DialogueInputs::ask(unsigned long)"
    "(anonymous namespace)::DialogueInputs::later(unsigned long)"
    "(anonymous namespace)::DialogueInputs::answer(unsigned long)"
    "read_choice(Console&, int&)"
    "(anonymous namespace)::skip_blanks(Console&)"
    "Console::take_line()"
    "(anonymous namespace)::PageSource::read_some(std::__2::span<char, 4294967295ul>)")
if(PAGE_WAITS MATCHES "[*]")
  message(FATAL_ERROR "PAGE_WAITS names functions, one each: no entry may hold a '*', a pattern to asyncify")
endif()
list(JOIN PAGE_WAITS "\n" page_waits)
file(WRITE ${CMAKE_BINARY_DIR}/page_waits.new "${page_waits}\n")
file(COPY_FILE ${CMAKE_BINARY_DIR}/page_waits.new ${CMAKE_BINARY_DIR}/page_waits.txt ONLY_IF_DIFFERENT)
set(PAGE_ASYNCIFY -sASYNCIFY -sASYNCIFY_ONLY=@${CMAKE_BINARY_DIR}/page_waits.txt)
target_link_options(autocorreccion_page PRIVATE -Oz ${WEB_LINK_OPTIONS} -sMALLOC=emmalloc -sTEXTDECODER=2 -sSUPPORT_LONGJMP=0 -sINCOMING_MODULE_JS_API=arguments,instantiateWasm -sENVIRONMENT=web ${PAGE_ASYNCIFY}
                    -sMODULARIZE=1 -sEXPORT_NAME=createProgram)
set_property(TARGET autocorreccion_page APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/page_waits.txt)

# The same host for Node, for the test page_waits: the same code and list,
# with the names section kept and asyncify's checks, which trap when a read
# unwinds through a function that was not instrumented.
add_executable(page_check hosts/page/main.cpp hosts/page/exercises.cpp)
target_compile_options(page_check PRIVATE -Oz)
target_link_libraries(page_check PRIVATE app_small)
target_link_options(page_check PRIVATE -Oz ${WEB_LINK_OPTIONS} -sENVIRONMENT=node ${PAGE_ASYNCIFY} -sASSERTIONS=1
                    --profiling-funcs -sNODEJS_CATCH_EXIT=0 -sNODEJS_CATCH_REJECTION=0 -sMODULARIZE=1
                    -sEXPORT_NAME=createProgram)
set_property(TARGET page_check APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/page_waits.txt)

# The page's inflater (web/inflate.c): a WebAssembly module of its own, with
# no imports, which the page's script runs to unpack the program and the
# drawing before anything else.
enable_language(C)
add_executable(page_inflater web/inflate.c)
set_target_properties(page_inflater PROPERTIES SUFFIX .wasm)
target_compile_options(page_inflater PRIVATE -O2 -Wall -Wextra -Werror)
target_link_options(page_inflater PRIVATE -O2 --no-entry -sEXPORTED_FUNCTIONS=_inflate,_stream_end,_crc32
                    -sTOTAL_STACK=65536 -sINITIAL_MEMORY=1048576 -sALLOW_MEMORY_GROWTH=1)

# index.html: web/index.html with its style sheet, the WebAssembly and the
# scripts inline. Emscripten brings Python, which does it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB PAGE_SCRIPTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*.js)
set(PAGE_SOURCES ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/style.css ${PAGE_SCRIPTS}
    ${PROJECT_SOURCE_DIR}/web/inline_page.py)
add_custom_command(
  OUTPUT ${WEB_OUTPUT_DIR}/index.html
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/web/inline_page.py ${PROJECT_SOURCE_DIR}/web
          $<TARGET_FILE:autocorreccion_page> $<TARGET_FILE_DIR:autocorreccion_page>/autocorreccion_page.wasm
          $<TARGET_FILE:page_inflater> ${WEB_OUTPUT_DIR}/index.html
  DEPENDS autocorreccion_page page_inflater ${PAGE_SOURCES}
  COMMENT "Writing the page, ${WEB_OUTPUT_DIR}/index.html")
add_custom_target(page ALL DEPENDS ${WEB_OUTPUT_DIR}/index.html)

# The software extended type of this build against a table of the x87
# hardware's results (tests/extended_table.cpp writes it, natively).
add_executable(extended_check tests/extended_check.cpp)
target_compile_options(extended_check PRIVATE -O2)
target_link_libraries(extended_check PRIVATE node_streams)
target_link_options(extended_check PRIVATE -O2 ${WEB_LINK_OPTIONS} -sENVIRONMENT=node -sEXIT_RUNTIME=1
                    -sWASM_ASYNC_COMPILATION=0)
set_target_properties(extended_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
