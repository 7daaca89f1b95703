/*
 * Turns a stored document model into labels that can be edited on a sheet, and turns those labels
 * back into rows on a save. A load packs decimals, print flag and variable name of each row into a
 * label's tag; the edit functions change labels and mark Cambiado; the save unpacks the tags
 * again. Two snapshots hang from the sheet: Leida, taken after a load or a save, tells what the
 * user has changed, and Copias is the picture the further documents are drawn from. A load has to
 * succeed before the edits make sense, since the frontier's tag and top give them the number of
 * slots and the cut.
 */
#include "layouts/FunConfigDoctos.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "layouts/CargaModeloListado.h"
#include "layouts/PintaLogoModelo.h"

#include <QHash>
#include <cmath>

namespace velmor
{

namespace
{

// A Null field reads as an empty string, so callers compare and join without testing for Null.
QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

void mensajeFila(const HojaDocto& h, int cola, const QString& regla)
{
    // Only the box is shown here; the caller marks the load as failed and goes on with the next
    // row.
    MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Error Grabación Definición Campo Documento") + SaltosDeLinea(2)
            + regla + SaltosDeLinea(4) + QStringLiteral("Listado=") + h.QueListado + QStringLiteral(" Modelo=")
            + h.QueModeloLee + QStringLiteral(" Cola=") + QString::number(cola) + SaltosDeLinea(4),
        vbOKOnly | vbCritical, QStringLiteral("Error Grabación Definición de Campo Documento"));
}

// The frontier and the cut lines for n documents; menos: the frontier's rise with one.
// Above four the lines stay as they are.
void colocaCortes(HojaDocto& h, int n, int menos)
{
    // Integer division, so n must not be zero. A page of 16838 twips with n = 3 gives slots of
    // 5612, cuts at 5612 and 11224, and 2 twips left over at the foot.
    const int trozo = h.AltoHoja / n;
    // With one document the cut would fall on the page's bottom edge, so the bar is lifted by
    // menos: 16838 - 60 = 16778 after a load, 16838 - 50 = 16788 after a change of the count.
    h.lblCam[0].top = n == 1 ? trozo - menos : trozo;
    if (n > 4)
        return;
    // Both y values are set whatever n is; the visible flags tell whether they mean anything. With
    // n = 1, twice the slot already lies beyond the page.
    h.SeparaVisible[0] = n >= 3;
    h.SeparaVisible[1] = n == 4;
    h.SeparaY[0] = 2 * trozo;
    h.SeparaY[1] = 3 * trozo;
}

// A negative length counts as zero and gives an empty sample.
QString equis(int n) { return QString(std::max(n, 0), QLatin1Char('X')); }

// Where micro-adjust entry i puts the field.
QPoint destinoMicro(const EtiquetaHoja& e, int i)
{
    // Entries go in groups of five with the sign alternating. Entry 8 is group 1, step 15 * (7 % 5
    // + 1) = 45, so the field goes 45 twips down. Entry 23 is group 4, also 45 but negative, so it
    // goes left; groups 4 and 5 move the right edge, which at a fixed width moves left by the same
    // amount.
    const int grupo = (i - 1) / 5;
    const int paso = 15 * ((i - 1) % 5 + 1) * (grupo % 2 == 0 ? -1 : 1);
    return grupo < 2 ? QPoint(e.left, e.top + paso) : QPoint(e.left + paso, e.top);
}

// Index 0 is the frontier bar, which the field edits must not touch, so it is refused along with
// anything past the last label.
bool esCampo(int i) { return i >= 1 && i <= HojaDocto::kCampos; }

} // namespace

void PintaCopiasHoja(HojaDocto& h)
{
    // The old picture is dropped before the sheet is copied; otherwise each new copy would hold
    // the previous one through its own Copias and the chain would grow with every repaint.
    h.Copias.reset();
    auto copias = std::make_shared<HojaDocto>(h);
    copias->Leida.reset();
    h.Copias = std::move(copias);
}

int HojaDocto::Doctos() const
{
    // Only the first character counts. A result of 0 has to be caught before it is used as a
    // divisor.
    const QString& t = lblCam[0].tag;
    if (t.isEmpty() || t.at(0) < u'1' || t.at(0) > u'9')
        return 0;
    return t.at(0).digitValue();
}

void AjustaCampoDocto(EtiquetaHoja& e)
{
    // Sizes the label whatever its autoSize says. Left and top stay, so a longer text grows to the
    // right.
    const QSize s = MideTexto(e.fuente, e.caption);
    e.width = s.width();
    e.height = s.height();
}

QString ValorEjemploDocto(const HojaDocto& h, const QString& variable)
{
    // Both names are upper-cased as Unicode text, so the ñ of "AñoEmi" matches in either case.
    const QString v = variable.toUpper();
    const ConstantesDalVex& c = Constantes();
    const auto es = [&](const char* nombre) { return v == QString::fromUtf8(nombre).toUpper(); };
    if (es("CdDo"))
        return equis(c.LongCdDo);
    if (es("PobEmp") || es("PobNif"))
        return equis(56);
    // The decimals follow the base currency: two give "123.456.789,00", none drops the comma as
    // well.
    if (es("Importe"))
        return c.NdDeciMonedaBase > 0 ? QStringLiteral("123.456.789,") + QString(c.NdDeciMonedaBase, QLatin1Char('0'))
                                      : QStringLiteral("123.456.789");
    // The date samples stand for the width of the text and need not be real dates: this one has
    // month 34.
    if (es("FechaEmi"))
        return QStringLiteral("12/34/56");
    if (es("FechaVto"))
        return QStringLiteral("23/45/67");
    if (es("TxDiv"))
        return c.TxMonedaBase;
    // The length is looked up for the model to be written, not the one read; when there is none
    // the sample is empty.
    if (es("TxPts1") || es("TxPts2"))
        return equis(VlrIniNdLetrasEnLin(h.QueListado, h.QueModeloGraba, es("TxPts1") ? 1 : 2, QStringLiteral("G"), 0)
                         .value_or(0));
    if (es("TxCt"))
        return equis(c.LongTxCt);
    if (es("TxBco") || es("DirBco") || es("PobBco"))
        return equis(40);
    if (es("Clv1"))
        return QStringLiteral("1234");
    if (es("Clv2"))
        return QStringLiteral("5678");
    if (es("DgCtrl"))
        return QStringLiteral("**");
    if (es("NdCtaCte"))
        return equis(10);
    if (es("TxNif") || es("DirNif") || es("ProviNif") || es("TxPais"))
        return equis(50);
    if (es("DiaEmi"))
        return QStringLiteral("12");
    if (es("MesEmi"))
        return QStringLiteral("34");
    if (es("AñoEmi"))
        return QStringLiteral("2.056");
    if (es("TxMesEmi"))
        return DimeNombreMes(9);
    if (es("TxFechaEmi"))
        return QStringLiteral("Doce de ") + DimeNombreMes(9) + QStringLiteral(" de 2.056");
    if (es("DiaVto"))
        return QStringLiteral("23");
    if (es("MesVto"))
        return QStringLiteral("45");
    if (es("AñoVto"))
        return QStringLiteral("2.067");
    if (es("TxMesVto"))
        return DimeNombreMes(5);
    if (es("TxFechaVto"))
        return QStringLiteral("Veintitres de ") + DimeNombreMes(5) + QStringLiteral(" de 2.067");
    if (es("TxEmp"))
        return Estado().TxEmpActiva;
    // An unknown variable shows its own name in capitals, so the field can still be seen and
    // moved.
    return v;
}

bool LeeModeloDocto(HojaDocto& h)
{
    // The sheet stays hidden while it is filled. It is shown again after a good load or when no
    // rows came; a refused row leaves it hidden.
    h.HojaVisible = false;
    for (EtiquetaHoja& e : h.lblCam)
        e = EtiquetaHoja();
    // Errors are gathered here rather than ending the load, so the user is told of each bad row in
    // one pass.
    bool fallo = false;

    const QList<FilaDefLista> filas
        = LeeModeloParaDisenar(QStringLiteral("Documento"), h.QueListado, h.QueModeloLee, &fallo);
    if (filas.isEmpty()) {
        h.HojaVisible = true;
        return false;
    }

    // The frontier bar.
    const FilaDefLista& fr = filas.first();
    EtiquetaHoja& l0 = h.lblCam[0];
    l0.caption = texto(fr.TxLin);
    l0.toolTip = texto(fr.ToolTip);
    // For the frontier, NdDeci holds the documents per sheet, 3 when it has no number. NdDeci 2
    // with a Null SeImprime and no VarMem gives "2N".
    l0.tag = (EsNumeroFila(fr.NdDeci) ? QString::number(EnteroFila(fr.NdDeci)) : QStringLiteral("3"))
        + (fr.SeImprime.isNull() ? QStringLiteral("N") : fr.SeImprime.toString()) + texto(fr.VarMem);
    PonFuenteDeFila(fr, l0);
    // The bar spans the page at a fixed height; the row's own Left, Width and Height are not read,
    // and its top comes from the slot count.
    l0.left = 0;
    l0.width = h.AnchoHoja;
    l0.height = HojaDocto::kAltoFrontera;
    l0.opaca = true;
    l0.visible = true;
    l0.cargada = true;
    // The documents per sheet are the tag's first character, which divides the page
    // into slots: a zero or a sign cannot.
    if (const int n = h.Doctos(); n > 0)
        colocaCortes(h, n, 60);
    else {
        if (l0.tag.at(0) == u'0')
            PonErr(11, QStringLiteral("LeeModeloDocto"), QStringLiteral("División por cero"));
        else
            PonErr(13, QStringLiteral("LeeModeloDocto"), QStringLiteral("No coinciden los tipos"));
        MuestraErrorProducido();
        fallo = true;
    }
    // What was drawn on the sheet is cleared.
    h.Copias.reset();
    h.ToolTipHoja = QStringLiteral("Configurar SOLO en el primer Documento de la Hoja");
    h.RecnoLogo = 0;

    // The fields and the logo.
    for (qsizetype k = 1; k < filas.size(); ++k) {
        const FilaDefLista& f = filas.at(k);
        const int cola = f.Cola;
        // The logo has no label on the sheet; its record number is kept for the moment of
        // painting.
        if (cola == 999) {
            h.RecnoLogo = qint32(f.Recno);
            continue;
        }
        // Two limits apply in turn: Cola 800 is refused here, while 450 passes and is refused next
        // because no label exists for it.
        if (cola < 1 || cola > 699) {
            mensajeFila(h, cola, QStringLiteral("El Nº Máximo de campos es 699"));
            fallo = true;
            continue;
        }
        if (!esCampo(cola)) {
            mensajeFila(h, cola, QStringLiteral("No se ha definido el Campo o Label siguiente"));
            fallo = true;
            continue;
        }
        EtiquetaHoja& e = h.lblCam[cola];
        e.toolTip = texto(f.ToolTip);
        // Position 0 is the decimals, position 1 the print flag, the rest the variable. NdDeci 2,
        // SeImprime "S" and VarMem ">Importe" give "2SImporte" aligned right; the sign leaves the
        // tag and filaDeCampo puts it back.
        QString tag = EsNumeroFila(f.NdDeci) ? QString::number(EnteroFila(f.NdDeci)) : QStringLiteral("0");
        tag += texto(f.SeImprime).isEmpty() ? QStringLiteral("S") : texto(f.SeImprime).left(1);
        const QString varMem = texto(f.VarMem);
        e.alineacion = Alineacion::Izquierda;
        if (varMem.startsWith(QLatin1Char('>'))) {
            e.alineacion = Alineacion::Derecha;
            tag += varMem.mid(1);
        } else if (varMem.startsWith(QLatin1Char('<')))
            tag += varMem.mid(1);
        else
            tag += varMem;
        e.tag = tag;
        // A tag of two characters names no variable: the field is a fixed text from TxLin. A
        // longer one is framed and shows a sample value.
        e.borde = tag.size() > 2;
        e.caption = e.borde ? ValorEjemploDocto(h, tag.mid(2)) : texto(f.TxLin);
        e.opaca = tag.at(1) != u'S';
        PonFuenteDeFila(f, e);
        e.visible = true;
        e.cargada = true;
        e.autoSize = true;
        // Measured once caption and font are both set. The row's Width and Height are not read.
        AjustaCampoDocto(e);
        if (EsNumeroFila(f.Top))
            e.top = EnteroFila(f.Top);
        if (EsNumeroFila(f.Left))
            e.left = EnteroFila(f.Left);
    }
    // Leaving before the snapshots keeps a sheet with refused rows from becoming the base of a
    // later save.
    if (fallo)
        return false;
    PintaCopiasHoja(h);
    h.HojaVisible = true;
    // Leida is emptied before the copy, so the snapshot does not hold the snapshot before it.
    h.Leida.reset();
    h.Leida = std::make_shared<const HojaDocto>(h);
    return true;
}

bool CambiaDoctosHoja(HojaDocto& h, int n)
{
    if (n < 1 || n > 4)
        return false;
    const int corte = h.AltoHoja / n;
    for (int i = 1; i <= HojaDocto::kCampos; ++i) {
        const EtiquetaHoja& e = h.lblCam[i];
        // The bottom edge needs 25 twips of room above the new cut. With a cut of 4209, a field at
        // 4000 and 200 high reaches 4225 and is refused. Fields that do not show are not tested.
        if (e.visible && e.top + e.height + 25 > corte) {
            MuestraCaja(SaltosDeLinea(7) + QStringLiteral("Al aumentar el Nº de Documentos de una hoja,") + SaltosDeLinea(2)
                    + QStringLiteral("cada documento será menos alto.") + SaltosDeLinea(4)
                    + QStringLiteral("Por lo tanto, estrechar la separación existente") + SaltosDeLinea(2)
                    + QStringLiteral("entre los campos del primer documento, antes") + SaltosDeLinea(2)
                    + QStringLiteral("de aumentar el actual Número de documentos.") + SaltosDeLinea(5),
                vbOKOnly | vbExclamation, QStringLiteral("Juntar campos antes de aumentar el Nº de documentos"));
            return false;
        }
    }
    colocaCortes(h, n, 50);
    QString& tag = h.lblCam[0].tag;
    // Only the count is replaced: "3N" with n = 2 becomes "2N".
    tag = QString::number(n) + tag.mid(1);
    PintaCopiasHoja(h);
    h.Cambiado = true;
    return true;
}

bool MueveCampoDocto(HojaDocto& h, int el, int nl, int nt, bool sobreCampo)
{
    if (!esCampo(el) || !h.lblCam[el].visible)
        return false;
    EtiquetaHoja& e = h.lblCam[el];
    const int corte = h.Corte();
    if (!sobreCampo) {
        if (nt < 25)
            return false;
        // The top must stay more than 25 twips above the cut: with the cut at 5612, 5586 is taken
        // and 5587 refused. A drop too near the page's top is refused without a box.
        if (nt + 25 >= corte) {
            MuestraCaja(SaltosDeLinea(5) + QStringLiteral("No situar el campo por debajo del Corte de Trozos")
                    + SaltosDeLinea(2) + QStringLiteral("Disminuir Nº de Trozos de la Hoja") + SaltosDeLinea(4),
                vbOKOnly | vbInformation, QStringLiteral("No situar el campo por debajo del Corte de Trozos"));
            return false;
        }
    } else {
        if (nt + e.height < 25)
            return false;
        // Here the bottom edge counts: with a height of 200 and the cut at 5612, nt may be 5387 at
        // most.
        if (nt + e.height > corte - 25) {
            MuestraCaja(SaltosDeLinea(5) + QStringLiteral("No puede situar un campo tan abajo.") + SaltosDeLinea(2)
                    + QStringLiteral("Disminuir Nº Documentos de una Hoja") + SaltosDeLinea(4),
                vbOKOnly | vbInformation, QStringLiteral("Disminuir Nº Documentos de la Hoja"));
            return false;
        }
    }
    e.left = nl;
    e.top = nt;
    // A drop on the sheet repaints the copies; one on a field leaves them.
    if (!sobreCampo)
        PintaCopiasHoja(h);
    h.Cambiado = true;
    return true;
}

QStringList TextosMicroAjusteDocto(const HojaDocto& h, int campo)
{
    return TextosMicroAjusteEtiqueta(h.lblCam[campo]);
}

bool MicroAjusteDocto(HojaDocto& h, int campo, int i)
{
    if (!esCampo(campo) || i < 1 || i > 30)
        return false;
    EtiquetaHoja& e = h.lblCam[campo];
    // The target is worked out before either coordinate is written. The copies are not repainted,
    // so they show the former place until the next repaint.
    const QPoint p = destinoMicro(e, i);
    e.left = p.x();
    e.top = p.y();
    h.Cambiado = true;
    return true;
}

void CambiaImpresionDocto(HojaDocto& h, int campo)
{
    if (!esCampo(campo))
        return;
    EtiquetaHoja& e = h.lblCam[campo];
    // A label that was never loaded has an empty tag, with no flag to turn.
    if (e.tag.size() < 2)
        return;
    e.tag[1] = e.tag.at(1) == u'S' ? u'N' : u'S';
    e.borde = e.tag.size() > 2;
    e.opaca = e.tag.at(1) != u'S';
    PintaCopiasHoja(h);
    h.Cambiado = true;
}

void AlineaCampoDocto(HojaDocto& h, int campo, Alineacion a)
{
    if (!esCampo(campo))
        return;
    // The tag holds no alignment; filaDeCampo writes it as the sign in front of VarMem.
    h.lblCam[campo].alineacion = a;
    h.Cambiado = true;
}

void DecimalesDocto(HojaDocto& h, int campo, int decimales)
{
    if (!esCampo(campo) || decimales < 0 || decimales > 4)
        return;
    QString& tag = h.lblCam[campo].tag;
    // Replaces the first character alone: "2SImporte" with 0 decimals becomes "0SImporte".
    tag = QString::number(decimales) + tag.mid(1);
    h.Cambiado = true;
}

void AplicaTextoDocto(HojaDocto& h, int campo, const QString& t)
{
    if (!esCampo(campo))
        return;
    EtiquetaHoja& e = h.lblCam[campo];
    // Cut before it is measured, so the size fits the text that is kept. A save stores the caption
    // only for a field without a variable.
    e.caption = t.left(kLargoTxLin);
    AjustaCampoDocto(e);
    h.Cambiado = true;
}

void AplicaFuenteDocto(HojaDocto& h, int campo, const FuenteTwips& fuente, qint32 color)
{
    if (!esCampo(campo))
        return;
    EtiquetaHoja& e = h.lblCam[campo];
    e.fuente = fuente;
    e.color = color;
    AjustaCampoDocto(e);
    h.Cambiado = true;
}

namespace
{

// The row of a label over the row found (its Recno kept).
void filaDeCampo(const HojaDocto& h, const EtiquetaHoja& e, int cola, FilaDefLista& f)
{
    // Used for the present sheet and for Leida alike: both rows are built by the same rules, so
    // they differ only where the user changed something.
    f.QueListado = h.QueListado;
    f.QueModelo = h.QueModeloGraba;
    f.Cola = cola;
    f.ZonaCampo = QStringLiteral("U");
    f.NdDeci = e.tag.left(1).toInt();
    f.SeImprime = e.tag.mid(1, 1);
    QString varMem;
    if (cola != 0)
        varMem = (e.alineacion == Alineacion::Izquierda ? QStringLiteral("<") : QStringLiteral(">")) + e.tag.mid(2);
    f.VarMem = varMem;
    f.ToolTip = e.toolTip.left(100);
    // A bare sign means a fixed text. Otherwise the caption is just a sample and must not reach
    // the row.
    f.TxLin = varMem == QLatin1String("<") || varMem == QLatin1String(">") ? e.caption : QString();
    f.Top = e.top;
    f.Left = e.left;
    f.Width = e.width;
    f.Height = e.height;
    PonFuenteEnFila(e, f);
}


} // namespace

bool GrabaModeloDocto(HojaDocto& h, bool documentoFijo)
{
    const bool copia = h.QueModeloLee != h.QueModeloGraba;
    const int estilo = vbYesNo | vbQuestion | vbDefaultButton2;
    const int respuesta = copia
        ? MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Genera o Modifica Documento <") + h.QueListado
                  + QStringLiteral("> Modelo <") + h.QueModeloGraba + QStringLiteral(">") + SaltosDeLinea(2)
                  + QStringLiteral("  tomando como base el Modelo <") + h.QueModeloLee + QStringLiteral(">?")
                  + SaltosDeLinea(4),
              estilo, QStringLiteral("Permido para Generar Nuevo Modelo de Documento"))
        : MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Desea modificar Documento <") + h.QueListado
                  + QStringLiteral("> Modelo <") + h.QueModeloLee + QStringLiteral(">?") + SaltosDeLinea(4),
              estilo, QStringLiteral("Permido para Modificar Definición del Documento"));
    if (respuesta != vbYes)
        return false;
    // Returns true with nothing written, so Cambiado and Leida stay as they were.
    if (h.QueModeloGraba == QLatin1String("00") && documentoFijo)
        return true;

    QList<ElementoAGrabar> elementos;
    // Starts at 0 so that the frontier row is saved too; on this sheet Cola and label index are
    // the same number.
    for (int i = 0; i <= HojaDocto::kCampos; ++i)
        elementos.append({ i, h.lblCam[i].visible, QString::number(i) });
    const auto fila = [&](int cola, FilaDefLista& f) { filaDeCampo(h, h.lblCam[cola], cola, f); };
    const auto leida = [&](int cola, FilaDefLista& f) {
        if (!h.Leida)
            return false;
        filaDeCampo(*h.Leida, h.Leida->lblCam[cola], cola, f);
        return true;
    };
    if (!GrabaElementosModelo(h.QueListado, h.QueModeloLee, h.QueModeloGraba, copia, elementos, fila, leida, false))
        return false;
    // Cleared before the snapshot is taken; the saved sheet is then the base the next save
    // compares with.
    h.Cambiado = false;
    h.Leida.reset();
    h.Leida = std::make_shared<const HojaDocto>(h);
    return true;
}

bool AnulaModeloDocto(const HojaDocto& h)
{
    const int estilo = vbYesNo | vbQuestion | vbDefaultButton2;
    const QString nombre = h.QueListado + QStringLiteral("> Modelo <") + h.QueModeloLee + QStringLiteral(">?");
    // Whatever the user answers to this box, the base model stays.
    if (h.QueModeloGraba == QLatin1String("00")) {
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Imposible Anular Listado <") + nombre + SaltosDeLinea(4), estilo,
            QStringLiteral("Imposible Anular Definición del Modelo Base del Listado"));
        return false;
    }
    if (MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Desea modificar Anular Listado <") + nombre + SaltosDeLinea(4),
            estilo, QStringLiteral("Permiso para Anular Definición del Listado"))
        != vbYes)
        return false;
    int filas = 0;
    // Finding no rows is not an error: the result is then false without a box.
    if (!BorraModelo(h.QueListado, h.QueModeloGraba, &filas)) {
        MuestraErrorProducido();
        return false;
    }
    return filas > 0;
}

namespace
{

void pintaDocumentos(const HojaDocto& h, LienzoTwips& l, int desde, bool avisa)
{
    // A frontier without a valid count is drawn as one document, which also keeps the division
    // from failing.
    const int n = std::max(h.Doctos(), 1);
    // The slot comes from the canvas's paper, not from AltoHoja. On 16838 twips with n = 2 it is
    // 8419, so a field at 1000 is drawn at 9419 in the second document.
    const int trozo = l.AltoPapel() / n;
    for (int c = desde; c < n; ++c) {
        // PintaLogoModelo takes no record number as an argument; it is handed over through
        // RecnoLogo() beforehand.
        RecnoLogo() = h.RecnoLogo;
        if (h.RecnoLogo != 0 && !PintaLogoModelo(l, c * trozo) && avisa)
            MuestraErrorProducido();
        for (int i = 1; i <= HojaDocto::kCampos; ++i) {
            const EtiquetaHoja& e = h.lblCam[i];
            if (!e.visible || e.opaca)
                continue;
            l.PonFuente(e.fuente);
            l.PonColor(e.color);
            l.Texto(e.left, e.top + c * trozo, e.caption);
        }
    }
}

} // namespace

// The silent variant: a logo that cannot be painted brings no box.
void PintaDocumentos(const HojaDocto& h, LienzoTwips& l, int desde) { pintaDocumentos(h, l, desde, false); }

void ImprimePruebaDocto(const HojaDocto& h, LienzoTwips& l)
{
    for (int pagina = 1; pagina <= 2; ++pagina) {
        // The first page is the one the caller has begun, so a new one is asked for just before
        // the second.
        if (pagina == 2 && !l.NuevaPagina()) {
            PonErr(E_FAIL_, QStringLiteral("cmdImprime"), QStringLiteral("La impresora no acepta una hoja nueva"));
            MuestraErrorProducido();
        }
        pintaDocumentos(h, l, 0, true);
    }
}

} // namespace velmor
