# Signs what CPack makes for Windows with Authenticode, when a code-signing certificate is given:
# TAVIRNA_SIGNING_CERT names a PKCS#12 file, TAVIRNA_SIGNING_PASSWORD_FILE a file holding its
# password (never the password itself, which would show in a process list), and
# TAVIRNA_SIGNING_TIMESTAMP, if set, the URL of a time-stamping server, so that the signature
# outlives the certificate. Without a certificate nothing is signed.
# Run by CPack twice: before packing, on the executable as installed (after it is stripped, which
# would break a signature made earlier), and after, on the installers it made.
if(NOT DEFINED ENV{TAVIRNA_SIGNING_CERT})
    return()
endif()
if(NOT DEFINED ENV{TAVIRNA_SIGNING_PASSWORD_FILE})
    message(FATAL_ERROR "TAVIRNA_SIGNING_CERT is set, but not TAVIRNA_SIGNING_PASSWORD_FILE")
endif()
find_program(OSSLSIGNCODE osslsigncode REQUIRED)

function(sign file)
    set(timestamp)
    if(DEFINED ENV{TAVIRNA_SIGNING_TIMESTAMP})
        set(timestamp -ts $ENV{TAVIRNA_SIGNING_TIMESTAMP})
    endif()
    execute_process(
        COMMAND ${OSSLSIGNCODE} sign -pkcs12 $ENV{TAVIRNA_SIGNING_CERT}
                -readpass $ENV{TAVIRNA_SIGNING_PASSWORD_FILE} -h sha256
                -n "${CPACK_PACKAGE_INSTALL_DIRECTORY}" ${timestamp}
                -in ${file} -out ${file}.signed
        OUTPUT_QUIET RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "osslsigncode could not sign ${file}")
    endif()
    file(RENAME ${file}.signed ${file})
    message(STATUS "Signed ${file}")
endfunction()

if(CPACK_PACKAGE_FILES)
    foreach(package IN LISTS CPACK_PACKAGE_FILES)
        if(package MATCHES "\\.(exe|msi)$")
            sign(${package})
        endif()
    endforeach()
else()
    file(GLOB_RECURSE programs ${CPACK_TEMPORARY_DIRECTORY}/*.exe)
    foreach(program IN LISTS programs)
        sign(${program})
    endforeach()
endif()
