/*
 * Holds one set of shell services for the process, created on first use.
 */
#include "documents/document/PenolithDocumentServices.h"

PenolithDocumentServices& PenolithDocumentServices_Shared()
{
    static PenolithDocumentServices services;
    return services;
}
