# Shared build settings for every target of the suite.

if(QM_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(QM_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(QM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# One allocator for the whole process: programs link mimalloc, which takes
# over malloc and operator new for every module they load; the libraries
# never link it themselves. Off under the sanitizers, which bring their own.
option(QM_MIMALLOC "Link mimalloc into the programs" ON)
set(QM_USE_MIMALLOC OFF)
if(QM_MIMALLOC AND NOT QM_SANITIZE AND NOT QM_FUZZ AND NOT QM_TSAN AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize" AND NOT CMAKE_C_FLAGS MATCHES "-fsanitize")
  find_package(mimalloc CONFIG)
  if(mimalloc_FOUND)
    set(QM_USE_MIMALLOC ON)
  else()
    message(WARNING "mimalloc not found: the programs use the C library's allocator")
  endif()
endif()

# qm_link_allocator(target): gives an executable the suite's allocator.
# --no-as-needed keeps the library even though no symbol is named directly.
function(qm_link_allocator target)
  if(QM_USE_MIMALLOC)
    target_link_libraries(${target} PRIVATE -Wl,--push-state,--no-as-needed mimalloc -Wl,--pop-state)
  endif()
endfunction()

# Public sample drawings kept beside the repository (shared/samples).
set(QM_SAMPLES_DIR "${CMAKE_SOURCE_DIR}/../shared/samples" CACHE PATH "Folder of the shared sample drawings")

# Warnings for our own targets.
function(qm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>
    $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast> -Werror=return-type)
  if(QM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# qm_add_gtest(NAME name SOURCES ... LIBS ...)
# One test executable; every TEST becomes one ctest entry.
function(qm_add_gtest)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT QM_BUILD_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  qm_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  qm_link_allocator(${T_NAME})
  target_compile_definitions(${T_NAME} PRIVATE
    QM_SAMPLES_DIR="${QM_SAMPLES_DIR}"
    QM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# qm_add_fuzz_replay(NAME name SOURCE fuzz_target.cpp CORPUS dir LIBS ...)
# A fuzz target (LLVMFuzzerTestOneInput) built with a plain main that replays
# every file of its seed corpus; ctest runs it, under the sanitizers in that build.
# With QM_FUZZ it is a libFuzzer program instead (scripts/fuzz.sh runs it), and
# ctest replays the corpus through libFuzzer.
function(qm_add_fuzz_replay)
  cmake_parse_arguments(F "" "NAME;SOURCE;CORPUS" "LIBS" ${ARGN})
  if(NOT QM_BUILD_TESTS)
    return()
  endif()
  if(QM_FUZZ)
    add_executable(${F_NAME} ${F_SOURCE})
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets/${F_NAME}.corpus "${F_CORPUS}")
    add_test(NAME ${F_NAME} COMMAND ${F_NAME} -runs=0 ${F_CORPUS})
  else()
    add_executable(${F_NAME} ${F_SOURCE} ${CMAKE_SOURCE_DIR}/platform/fuzz/replay_main.cpp)
    add_test(NAME ${F_NAME} COMMAND ${F_NAME} ${F_CORPUS})
  endif()
  qm_warnings(${F_NAME})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  qm_link_allocator(${F_NAME})
  set_tests_properties(${F_NAME} PROPERTIES TIMEOUT 300)
endfunction()

# qm_add_benchmark(NAME name SOURCES ... LIBS ...)
function(qm_add_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT QM_BUILD_BENCH)
    return()
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  qm_warnings(${B_NAME})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  qm_link_allocator(${B_NAME})
endfunction()

# qm_add_glibc_twin(target): builds target_glibc from the same sources and
# settings without the suite's allocator, so one run can time both. Call it
# after the target's own settings.
function(qm_add_glibc_twin target)
  if(NOT TARGET ${target} OR NOT QM_USE_MIMALLOC)
    return()
  endif()
  set(twin ${target}_glibc)
  get_target_property(sources ${target} SOURCES)
  get_target_property(libs ${target} LINK_LIBRARIES)
  list(FILTER libs EXCLUDE REGEX "^(mimalloc|-Wl,--push-state,--no-as-needed|-Wl,--pop-state)$")
  add_executable(${twin} ${sources})
  qm_warnings(${twin})
  target_link_libraries(${twin} PRIVATE ${libs})
  foreach(property IN ITEMS INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
    get_target_property(value ${target} ${property})
    if(value)
      set_target_properties(${twin} PROPERTIES ${property} "${value}")
    endif()
  endforeach()
endfunction()
