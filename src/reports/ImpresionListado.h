#pragma once
// Print definitions of the column reports (print master, line classes, columns) read
// from the store into the process-wide print state, and the printer prepared for them.

#include <QList>
#include <QString>

class QPaintDevice;

namespace velmor
{

struct EstadoImpresionListado {
    QString CodInformeListado;
    QString ImpresoraListado; // empty: no printer installed, the PDF device applies
    qint16 OrientacionListado = 0; // 1 portrait, 2 landscape; 0 or less: the printer's
    qint16 LargoListado = 0;
    qint16 AnchoListado = 0;
    qint16 LineaInicioListado = 0;
    qint16 LineasPaginaListado = 0;
    float ClaseLineaListado = 0;
    QString FuenteListado;
    float TamanoListado = 0;
    bool CursivaListado = false;
    bool NegritaListado = false;
    bool SubrayadoListado = false;
    qint16 ColInicioListado = 0;
    qint16 ColFinalListado = 0;
    QString TxCabeceraListado;
    float AnchoColumnaListado = 0;
    QList<qint16> OrdenColumnasListado;
    qint16 RespuestaListado = 0;
};

EstadoImpresionListado& EstadoListado();

// Page length in lines of a report; a stored length of 10 or less becomes 66.
qint16 DimeLargoInforme(const QString& codigo);
// Page values of CodInformeListado and the definition of one line class (0 is 1).
bool TraeDefImpresion(qint16 claseLinea);
// Orientation and font applied, LineasPaginaListado recomputed.
void ReiniciaImpresora();
// Orientation applied or read, font defaulted, AnchoColumnaListado computed.
void PreparaImpresora();
// OrdenColumnasListado from the columns of CodInformeListado; false after its box, or
// with the error pending for the caller when a print place is out of range.
bool TraeColumnasInforme();

// The formulas, on measures of the device: lines of the page (whole part of the page
// height over the height of "W", less 15 and the first line) ...
qint16 LineasDePagina(double altoPagina, double altoW, qint16 lineaInicio);
// ... and the device the print state measures and prints on, set from the print state
// each time: the program's printer (its name and paper) or, when no printer is
// installed, an A4 page of the PDF device; the orientation of OrientacionListado, the
// workstation's printer choice when that is 0.
QPaintDevice& DispositivoListado();

} // namespace velmor
