# Makes an MSI with wixl so that the same files give the same bytes on any
# machine. wixl takes the clock's time for the summary information's created
# and saved dates, the files' own times for the cabinet's (as local times),
# and a random PackageCode; it honours neither SOURCE_DATE_EPOCH nor a
# Package Id. So here
#  - the files beside the .wxs are dated SOURCE_DATE_EPOCH, and wixl runs in
#    UTC, under faketime with the clock stopped at that time;
#  - msibuild -s then sets the PackageCode, derived from the version and the
#    files (the .wxs among them): the same package has the same code, and any
#    change to it gives another. The subject, author and template that wixl
#    wrote are given back to it as they were.
#   cmake -DFOLDER=<stage> -DWXS=manevr.wxs -DMSI=<out>/manevr-1.2.msi -DARCH=x64 -DVERSION=1.2
#         -DNAMESPACE=<UpgradeCode> -DSOURCE_DATE_EPOCH=1797906484
#         -DWIXL=... -DFAKETIME=... -DMSIBUILD=... -DMSIINFO=... -P msi.cmake
# FOLDER holds the .wxs and the files it names, and only them.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/script_arguments.cmake)
manevr_script_arguments(msi.cmake FOLDER WXS MSI ARCH VERSION NAMESPACE SOURCE_DATE_EPOCH WIXL FAKETIME MSIBUILD MSIINFO)
get_filename_component(MSI "${MSI}" ABSOLUTE)
find_program(touch_program touch REQUIRED)

# The package's contents, by name in byte order, with their hashes.
file(GLOB files LIST_DIRECTORIES false RELATIVE "${FOLDER}" "${FOLDER}/*")
list(SORT files COMPARE STRING)
set(contents "manevr ${VERSION} package\n")
foreach(file IN LISTS files)
  file(SHA256 "${FOLDER}/${file}" sha256)
  string(APPEND contents "${sha256}  ${file}\n")
endforeach()
string(UUID package_code NAMESPACE ${NAMESPACE} NAME "${contents}" TYPE SHA1 UPPER)

execute_process(COMMAND ${touch_program} -d @${SOURCE_DATE_EPOCH} ${files}
                WORKING_DIRECTORY "${FOLDER}" COMMAND_ERROR_IS_FATAL ANY)
# string(TIMESTAMP) gives SOURCE_DATE_EPOCH's time when that is set.
set(ENV{SOURCE_DATE_EPOCH} ${SOURCE_DATE_EPOCH})
string(TIMESTAMP stopped_clock "%Y-%m-%d %H:%M:%S" UTC)
# The zone for faketime's reading of the time and for the cabinet's; the
# files' times as they are on disk, also under a faketime that runs this.
set(ENV{TZ} UTC0)
set(ENV{LC_ALL} C.UTF-8)
set(ENV{NO_FAKE_STAT} 1)
set(unsigned "${MSI}.wixl")
file(REMOVE "${unsigned}")
execute_process(COMMAND ${FAKETIME} -f "${stopped_clock}" ${WIXL} --arch ${ARCH} -o "${unsigned}" ${WXS}
                WORKING_DIRECTORY "${FOLDER}" COMMAND_ERROR_IS_FATAL ANY)

# The summary information: Subject, Author, Template, Revision number (the
# PackageCode), one "Name: value" a line.
function(read_summary msi)
  execute_process(COMMAND ${MSIINFO} suminfo "${msi}" OUTPUT_VARIABLE summary COMMAND_ERROR_IS_FATAL ANY)
  foreach(field Subject Author Template "Revision number \\(UUID\\)" Created "Last saved")
    set(value "")
    if("\n${summary}" MATCHES "\n${field}: ([^\n]*)")
      set(value "${CMAKE_MATCH_1}")
    endif()
    string(REGEX REPLACE "[^A-Za-z]" "" name "${field}")
    set(summary_${name} "${value}" PARENT_SCOPE)
  endforeach()
endfunction()

read_summary("${unsigned}")
foreach(field Subject Author Template)
  if(summary_${field} STREQUAL "")
    message(FATAL_ERROR "wixl wrote no ${field} into ${unsigned}")
  endif()
  set(wixl_${field} "${summary_${field}}")
endforeach()
set(wixl_dates "${summary_Created}|${summary_Lastsaved}")
execute_process(COMMAND ${MSIBUILD} "${unsigned}" -s "${wixl_Subject}" "${wixl_Author}" "${wixl_Template}"
                        "{${package_code}}"
                COMMAND_ERROR_IS_FATAL ANY)
read_summary("${unsigned}")
if(NOT summary_Subject STREQUAL wixl_Subject OR NOT summary_Author STREQUAL wixl_Author
   OR NOT summary_Template STREQUAL wixl_Template OR NOT summary_RevisionnumberUUID STREQUAL "{${package_code}}"
   OR NOT "${summary_Created}|${summary_Lastsaved}" STREQUAL wixl_dates)
  message(FATAL_ERROR "msibuild -s changed more than the PackageCode of ${unsigned}, or not that")
endif()
file(RENAME "${unsigned}" "${MSI}")
