#include "layouts/FunConfigLista.h"

#include "layouts/FunConfigDoctos.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "layouts/CargaModeloListado.h"
#include "layouts/PintaLogoModelo.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <cmath>

namespace velmor
{

namespace
{

const QString kZonasLista = QStringLiteral("FCP0123456789GYA");

bool esNumero(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return false;
    bool ok = false;
    v.toString().trimmed().toDouble(&ok);
    return ok;
}

int entero(const QVariant& v) { return int(std::lround(v.toString().trimmed().toDouble())); }

// A numeric field onto a property; Null or unusable leaves the property as it was.
void ponNumero(const QVariant& v, int& destino)
{
    if (esNumero(v))
        destino = entero(v);
}

Alineacion alineacionDe(QChar c)
{
    return c == u'<' ? Alineacion::Izquierda : c == u'>' ? Alineacion::Derecha : Alineacion::Centro;
}

QChar caracter(const QString& s, int i) { return i < s.size() ? s.at(i) : QChar(); }

// The seven font fields of a row onto a label; Null fields leave the label's own.
void ponFuente(const FilaDefLista& f, EtiquetaHoja& e)
{
    if (!f.Negrita.isNull())
        e.fuente.negrita = f.Negrita.toBool();
    if (!f.Cursiva.isNull())
        e.fuente.cursiva = f.Cursiva.toBool();
    if (!f.Fuente.isNull() && !f.Fuente.toString().isEmpty())
        e.fuente.nombre = f.Fuente.toString();
    if (esNumero(f.Tamano) && f.Tamano.toDouble() > 0)
        e.fuente.tamano = f.Tamano.toDouble();
    if (!f.Tachado.isNull())
        e.fuente.tachado = f.Tachado.toBool();
    if (!f.Subrayado.isNull())
        e.fuente.subrayado = f.Subrayado.toBool();
    if (esNumero(f.ForeColor))
        e.color = qint32(f.ForeColor.toLongLong());
}

void ajustaTamano(EtiquetaHoja& e)
{
    if (!e.autoSize)
        return;
    const QSize s = MideTexto(e.fuente, e.caption);
    e.width = s.width();
    e.height = s.height();
}

QString ndDeciTexto(const QVariant& v) { return esNumero(v) ? QString::number(entero(v)) : QStringLiteral("0"); }

QString seImprimeTexto(const QVariant& v) { return v.isNull() ? QStringLiteral("SS") : v.toString(); }

bool impresaEnPestana(const QString& tag, int tab) { return tag.mid(2 + tab, 1) == QLatin1String("S"); }

void mensajeFila(const HojaLista& h, int cola, const QString& regla)
{
    MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Error Grabación Definición Campo del Listado") + SaltosDeLinea(2)
            + regla + SaltosDeLinea(4) + QStringLiteral("Listado=") + h.QueListado + QStringLiteral(" Modelo=")
            + h.ModeloLeer + QStringLiteral(" Cola=") + QString::number(cola) + SaltosDeLinea(4),
        vbOKOnly | vbCritical, QStringLiteral("Error Grabación Definición de Campo Listado"));
}

void mensajeLineas(const HojaLista& h, const QString& regla)
{
    MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Error Grabación Definición Campos del Listado") + SaltosDeLinea(2)
            + regla + SaltosDeLinea(4) + QStringLiteral("Listado=") + h.QueListado + QStringLiteral(" Modelo=")
            + h.ModeloLeer + SaltosDeLinea(4),
        vbOKOnly | vbCritical, QStringLiteral("Error Grabación Definición Lineas Especiales del Listado"));
}

// The frontier row: the grid's band, the frontiers, the rules flag, the first-line label.
void cargaFrontera(HojaLista& h, const FilaDefLista& f)
{
    FlexHoja& g = h.Flex1;
    g.visible = false;
    const QString tx = f.texto(f.TxLin);
    int* destinos[3] = { &h.TopFrontera[0], &h.TopFrontera[1], &g.alto };
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int v = tx.mid(i * 5, 5).toInt(&ok);
        if (ok && tx.mid(i * 5, 5).size() == 5)
            *destinos[i] = v;
        else {
            PonErr(E_FAIL_, QStringLiteral("CargaListadoEnHoja"),
                QStringLiteral("La Frontera «") + tx + QStringLiteral("» no tiene tres números de cinco cifras"));
            MuestraErrorProducido();
        }
    }
    h.TagRayas = tx.size() == 15 ? QStringLiteral("N") : tx.mid(15, 1);
    h.CaptionRayas = h.TagRayas == QLatin1String("N") ? QStringLiteral("Poner Rayas") : QStringLiteral("Quita Rayas");
    ponNumero(f.Left, g.left);
    g.top = h.TopFrontera[0];

    EtiquetaHoja& l0 = h.lblCam(0);
    l0.caption = HojaLista::CaptionPrimeraLinea();
    l0.autoSize = true;
    l0.visible = true;
    l0.cargada = true;
    l0.toolTip = f.texto(f.ToolTip);
    l0.tag = ndDeciTexto(f.NdDeci) + f.texto(f.ZonaCampo) + QStringLiteral("SS");
    ponFuente(f, l0);
    ajustaTamano(l0);
    ponNumero(f.Top, h.DistLinEsp[0]);
    l0.top = g.top + g.alto + h.DistLinEsp[0];
    l0.left = 0;
    l0.autoSize = false;
    l0.width = h.AnchoHoja;

    h.ToolTipHoja = f.texto(f.ToolTip);
    h.lblFrontera[0] = h.TopFrontera[0];
    h.lblFrontera[1] = h.TopFrontera[1];
    h.RecnoLogo = 0;
}

// Header and footer label: the Tag, alignment and tooltip are already built.
void cargaCabPie(HojaLista& h, const FilaDefLista& f, EtiquetaHoja& e)
{
    e.visible = true;
    e.cargada = true;
    e.autoSize = true;
    ponNumero(f.Top, e.top);
    ponNumero(f.Left, e.left);
    e.borde = e.tag.size() != 5;
    e.caption = e.tag.size() == 5 ? f.texto(f.TxLin) : DimeTextoMuestra(h, e.tag.mid(5));
    e.opaca = !impresaEnPestana(e.tag, h.Tab);
}

} // namespace

int FlexHoja::IzqColumna(int c) const
{
    int x = left;
    for (int i = 0; i < c && i < columnas.size(); ++i)
        x += columnas.at(i).ancho + 15;
    return x;
}

HojaLista::HojaLista()
    : m_cam(761)
{
    for (int i = 1; i <= 12; ++i)
        lblLinEsp[i].caption = i <= 9 ? QStringLiteral("Total ") + QString::number(i)
            : i == 10                 ? QStringLiteral("Total General")
            : i == 11                 ? QStringLiteral("Suma y Sigue")
                                      : QStringLiteral("Suma Anterior");
    m_cam[0].caption = CaptionPrimeraLinea();
}

QString HojaLista::CaptionPrimeraLinea() { return QStringLiteral("Situación 1ª Linea, Tamaño y Tipo Letra de las  Líneas "); }

QSize MideTexto(const FuenteTwips& f, const QString& texto)
{
    // One pixel a twip.
    static QImage medida = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(int(std::lround(1440 / 0.0254)));
        i.setDotsPerMeterY(int(std::lround(1440 / 0.0254)));
        return i;
    }();
    QFont q(f.nombre);
    q.setPointSizeF(f.tamano > 0 ? f.tamano : 10);
    q.setBold(f.negrita);
    q.setItalic(f.cursiva);
    q.setUnderline(f.subrayado);
    q.setStrikeOut(f.tachado);
    const QFontMetricsF fm(q, &medida);
    return QSize(int(std::lround(fm.horizontalAdvance(texto))), int(std::lround(fm.height())));
}

QList<FilaDefLista> LeeModeloParaDisenar(const QString& clase, const QString& listado, const QString& modelo)
{
    bool ok = false;
    QList<FilaDefLista> filas = LeeModelo(listado, modelo, &ok);
    if (!ok)
        MuestraErrorProducido();
    if (filas.isEmpty()) {
        const QString frase = QStringLiteral("No existe el ") + clase + QLatin1Char(' ') + listado
            + QStringLiteral(" con el modelo ") + modelo + QStringLiteral(".");
        if (MuestraCaja(SaltosDeLinea(5) + frase + SaltosDeLinea(3) + QStringLiteral("¿Desea Darlo de Alta?")
                    + SaltosDeLinea(4),
                vbYesNo | vbQuestion | vbDefaultButton2, frase)
            != vbYes) {
            const QString fin = QStringLiteral("Finaliza programa por su propia petición");
            MuestraCaja(SaltosDeLinea(5) + fin + SaltosDeLinea(4), vbOKOnly | vbExclamation, fin);
            return {};
        }
        GeneraModelosBase();
        filas = LeeModelo(listado, modelo, &ok);
        if (!ok)
            MuestraErrorProducido();
        if (filas.isEmpty()) {
            const QString frase = QStringLiteral("Imposible definir ") + clase + QLatin1Char(' ') + listado
                + QStringLiteral(" con el medelo ") + modelo + QStringLiteral(",");
            MuestraCaja(SaltosDeLinea(5) + frase + SaltosDeLinea(5) + QStringLiteral("FINALIZA ESTE FORMULARIO")
                    + SaltosDeLinea(4),
                vbOKOnly | vbExclamation, frase);
            return {};
        }
    }
    if (filas.first().Cola != 0) {
        MuestraCaja(SaltosDeLinea(5) + QStringLiteral("Definiciones ") + clase + QLatin1Char(' ') + listado
                + QStringLiteral(" Mod=") + modelo + QStringLiteral(",") + SaltosDeLinea(1)
                + QStringLiteral("sin Registro de Frontera. Avisar a Velmor.") + SaltosDeLinea(5)
                + QStringLiteral("FINALIZA ESTE FORMULARIO") + SaltosDeLinea(4),
            vbOKOnly | vbExclamation, QStringLiteral("Definición Formulario sin Frontera"));
        return {};
    }
    return filas;
}

bool LeeModelosParaGrabar(const QString& listado, const QString& modeloLee, const QString& modeloGraba, bool copia,
    QHash<int, FilaDefLista>& leidas, QHash<int, FilaDefLista>& destino)
{
    const auto porCola = [&](const QString& modelo, QHash<int, FilaDefLista>& r) {
        bool ok = false;
        r.clear();
        for (const FilaDefLista& f : LeeModelo(listado, modelo, &ok))
            r.insert(f.Cola, f);
        return ok;
    };
    if (!porCola(modeloLee, leidas))
        return false;
    if (!copia) {
        destino = leidas;
        return true;
    }
    if (!porCola(modeloGraba, destino))
        return false;
    if (!leidas.contains(999))
        return true;
    // The logo row is copied whole.
    FilaDefLista logo = leidas.value(999);
    logo.Recno = destino.contains(999) ? destino.value(999).Recno : 0;
    logo.QueModelo = modeloGraba;
    logo.QueListado = destino.contains(999) ? destino.value(999).QueListado : listado;
    return GrabaFilaDefLista(logo);
}

bool CargaListadoEnHoja(HojaLista& h)
{
    // 1. The sheet cleared.
    h.HojaVisible = false;
    for (int i = 0; i <= 760; ++i) {
        if (!HojaLista::ExisteCam(i))
            continue;
        h.lblCam(i).visible = false;
        h.lblCam(i).cargada = false;
    }
    for (int i = 1; i <= 12; ++i) {
        h.lblLinEsp[i].visible = false;
        h.lblLinEsp[i].cargada = false;
    }
    std::fill(std::begin(h.DistLinEsp), std::end(h.DistLinEsp), 0);
    h.Flex1.columnas = { ColumnaHoja() };
    bool fallo = false;

    // 2 to 4. The rows, the frontier row first.
    const QList<FilaDefLista> filas = LeeModeloParaDisenar(QStringLiteral("Listado"), h.QueListado, h.ModeloLeer);
    if (filas.isEmpty()) {
        h.HojaVisible = true;
        return false;
    }

    // 5 to 10.
    cargaFrontera(h, filas.first());

    // 11. The other rows.
    for (qsizetype k = 1; k < filas.size(); ++k) {
        const FilaDefLista& f = filas.at(k);
        const int cola = f.Cola;
        if (f.ZonaCampo.isNull()) {
            mensajeFila(h, cola, QStringLiteral("ZonaCampo con Valor Nulo"));
            fallo = true;
            continue;
        }
        const QString zona = f.ZonaCampo.toString();
        const bool zonaConocida = zona.size() == 1 && kZonasLista.contains(zona);
        if (!zonaConocida) {
            if (cola != 999) {
                mensajeFila(h, cola, QStringLiteral("ZonaCampo con Valor Desconocido o a Blancos"));
                fallo = true;
                continue;
            }
            h.RecnoLogo = qint32(f.Recno);
        }

        // The element's Tag, alignment and tooltip.
        if (cola < 950) {
            if (!HojaLista::ExisteCam(cola)) {
                mensajeFila(h, cola, QStringLiteral("No se ha definido el Campo o Label siguiente"));
                fallo = true;
                continue;
            }
            EtiquetaHoja& e = h.lblCam(cola);
            QString tag = ndDeciTexto(f.NdDeci) + zona + seImprimeTexto(f.SeImprime);
            const QString varMem = f.texto(f.VarMem);
            if (zona == QLatin1String("C") || zona == QLatin1String("P")) {
                if (varMem.isEmpty())
                    tag += QLatin1Char('<');
                else if (varMem.startsWith(QLatin1Char('<')) || varMem.startsWith(QLatin1Char('>')))
                    tag += varMem;
                else
                    tag += QLatin1Char('<') + varMem;
            } else
                tag += varMem;
            e.tag = tag;
            e.alineacion = alineacionDe(caracter(tag, 4));
            e.toolTip = f.texto(f.ToolTip);
        }

        if (zona == QLatin1String("C") || zona == QLatin1String("P")) {
            if (cola > 700) {
                mensajeFila(h, cola, QStringLiteral("ZonaCampo=C,P: NO puede existir Cola > 700"));
                fallo = true;
                continue;
            }
            cargaCabPie(h, f, h.lblCam(cola));
        } else if (zona == QLatin1String("0")) {
            h.Flex1.columnas.append(ColumnaHoja());
            const QString tx = f.texto(f.TxLin);
            QString regla;
            if (cola < 700 || cola > 950)
                regla = QStringLiteral("ZonaCampo=0: NO puede existir Cola < 700 ni > 950");
            else if (!HojaLista::ExisteCam(cola))
                regla = QStringLiteral("No se ha definido el Campo o Label siguiente");
            else if (h.lblCam(cola).tag.mid(1, 3) != QLatin1String("0SS"))
                regla = QStringLiteral("ZonaCampo=0: El inicio del 'Tag' diferente de '0SS'");
            else if (h.lblCam(cola).tag.size() < 5)
                regla = QStringLiteral("ZonaCampo=0: Long.Tag menor de 5: Falta Variable");
            else if (f.TxLin.isNull() || tx.size() < 2)
                regla = QStringLiteral("ZonaCampo=0: TxLin sin valor o Long < 2");
            else if (tx.at(0) != u'S' && tx.at(0) != u'N')
                regla = QStringLiteral("ZonaCampo=0: Posicion SiNoSuma desconocida");
            else if (tx.at(1) != u'<' && tx.at(1) != u'^' && tx.at(1) != u'>')
                regla = QStringLiteral("ZonaCampo=0: Alineación Desconocida");
            if (!regla.isEmpty()) {
                mensajeFila(h, cola, regla);
                fallo = true;
                continue;
            }
            EtiquetaHoja& e = h.lblCam(cola);
            e.visible = false;
            e.cargada = true;
            e.autoSize = false;
            ponNumero(f.Left, e.left);
            ponNumero(f.Width, e.width);
            e.caption = tx;
        } else if (zonaConocida && zona != QLatin1String("F")) {
            if (cola <= 950 || cola >= 963) {
                mensajeFila(h, cola, QStringLiteral("Lineas Especiales con Cola NO >= 951 y <= 962"));
                fallo = true;
                continue;
            }
            const int n = cola - 950;
            EtiquetaHoja& e = h.lblLinEsp[n];
            QString columna = ndDeciTexto(f.NdDeci);
            if (esNumero(f.NdDeci) && entero(f.NdDeci) > 9) {
                MuestraCaja(SaltosDeLinea(5) + QStringLiteral("La linea de totales <") + QString::number(n)
                        + QStringLiteral(">") + SaltosDeLinea(1) + QStringLiteral("quiere tomar el texto de la")
                        + SaltosDeLinea(1) + QStringLiteral("columna <") + QString::number(entero(f.NdDeci))
                        + QStringLiteral(">. Máximo = 9; Asume 0") + SaltosDeLinea(5),
                    vbOKOnly | vbInformation, QStringLiteral("Nº Columna para Texto Incorrecto"));
                columna = QStringLiteral("0");
            }
            e.tag = columna + zona + seImprimeTexto(f.SeImprime) + f.texto(f.VarMem);
            e.toolTip = f.texto(f.ToolTip);
            e.visible = true;
            e.cargada = true;
            ponNumero(f.Left, e.left);
            ponNumero(f.Width, e.width);
            ponNumero(f.Height, e.height);
            ponNumero(f.Top, h.DistLinEsp[n]);
            e.borde = e.tag.size() != 4;
            if (e.tag.size() > 4)
                e.caption = e.tag.mid(4);
            else if (!f.TxLin.isNull())
                e.caption = f.TxLin.toString();
            else
                e.caption = QStringLiteral("Linea Especial, Cola =") + QStringLiteral("%1").arg(cola, 3, 10, QLatin1Char('0'));
            e.alineacion = Alineacion::Izquierda;
            e.opaca = !impresaEnPestana(e.tag, h.Tab);
        } else if (cola != 999) {
            mensajeFila(h, cola, QStringLiteral("ZonaCampo Desconocida"));
            fallo = true;
            continue;
        }

        // The font.
        if (cola > 950 && cola != 999) {
            if (cola <= 962)
                ponFuente(f, h.lblLinEsp[cola - 950]);
        } else if (cola <= 950 && HojaLista::ExisteCam(cola)) {
            EtiquetaHoja& e = h.lblCam(cola);
            ponFuente(f, e);
            ajustaTamano(e);
        }
    }

    // 12.
    if (fallo)
        return false;
    // 13. The required special lines.
    const struct {
        int n;
        const char* texto;
    } requeridas[] = { { 10, "Sin definir linea de 'Total General'" }, { 11, "Sin definir linea de 'Suma y Sigue'" },
        { 12, "Sin definir linea de 'Suma Anterior'" } };
    for (const auto& r : requeridas)
        if (!h.lblLinEsp[r.n].cargada) {
            mensajeLineas(h, QString::fromUtf8(r.texto));
            return false;
        }

    // 14. The grid's title cells.
    FlexHoja& g = h.Flex1;
    g.columnas[0].ancho = 0;
    g.width = 30;
    for (int i = 1; i < g.Cols(); ++i) {
        if (!HojaLista::ExisteCam(700 + i))
            continue;
        const EtiquetaHoja& e = h.lblCam(700 + i);
        ColumnaHoja& c = g.columnas[i];
        c.alineacion = caracter(e.caption, 1) == u'>' ? Alineacion::Derecha
            : caracter(e.caption, 1) == u'<'          ? Alineacion::Izquierda
                                                      : Alineacion::Centro;
        c.titulo = e.caption.mid(2);
        c.ancho = e.width;
        g.width += c.ancho + 15;
        c.fuente = e.fuente;
        c.color = e.color;
    }
    if (h.AnchoHoja - g.left - 100 > g.width)
        g.width = h.AnchoHoja - g.left - 100;
    g.visible = true;

    // 15, 16.
    ColocaLineaEspecial(h, 10);
    ColocaLineaEspecial(h, 11);
    ColocaLineaEspecial(h, 12);
    h.HojaVisible = true;
    h.Leida.reset();
    h.Leida = std::make_shared<const HojaLista>(h);
    return true;
}

void ColocaLineaEspecial(HojaLista& h, int n)
{
    EtiquetaHoja* l = h.lblLinEsp;
    l[11].visible = h.Tab == 0;
    l[10].visible = h.Tab != 0;
    l[12].visible = h.Tab != 0;
    if (n == 10 || n == 11) {
        l[n].top = h.TopFrontera[1] + h.DistLinEsp[n];
        return;
    }
    EtiquetaHoja& l0 = h.lblCam(0);
    const int pieFlex = h.Flex1.top + h.Flex1.alto;
    if (n == 12 && h.Tab == 1) {
        l[12].top = pieFlex + h.DistLinEsp[12];
        l0.top = l[12].top + l[12].height + h.DistLinEsp[0];
    } else if ((n == 12 || n == 0) && h.Tab == 0)
        l0.top = pieFlex + h.DistLinEsp[0];
    else if (n == 0)
        l0.top = l[12].top + l[12].height + h.DistLinEsp[0];
    int fondo = l0.top + l0.height;
    for (int i = 1; i <= 9; ++i) {
        if (!l[i].visible)
            continue;
        l[i].top = fondo + h.DistLinEsp[i];
        fondo = l[i].top + l[i].height;
    }
}

void DesplazaCabecera(HojaLista& h, int d)
{
    h.Cambiado = true;
    h.Flex1.top = h.TopFrontera[0];
    for (int i = 1; i <= 200; ++i)
        if (caracter(h.lblCam(i).tag, 1) == u'C')
            h.lblCam(i).top += d;
    ColocaLineaEspecial(h, 10);
    ColocaLineaEspecial(h, 11);
    ColocaLineaEspecial(h, 12);
}

void DesplazaPie(HojaLista& h, int d)
{
    h.Cambiado = true;
    for (int i = 1; i <= 200; ++i)
        if (caracter(h.lblCam(i).tag, 1) == u'P')
            h.lblCam(i).top += d;
    ColocaLineaEspecial(h, 10);
    ColocaLineaEspecial(h, 11);
}

void CambiaPestanaHoja(HojaLista& h, int tab)
{
    h.Tab = tab;
    if (!h.HojaVisible)
        return;
    for (int i = 1; i <= 200; ++i) {
        EtiquetaHoja& e = h.lblCam(i);
        const QChar z = caracter(e.tag, 1);
        if (z != u'C' && z != u'P')
            continue;
        e.opaca = !impresaEnPestana(e.tag, tab);
        if (e.tag.mid(5).compare(QLatin1String("NdHoja"), Qt::CaseInsensitive) == 0) {
            e.caption = QStringLiteral("%1").arg(tab + 1, 4, 10, QLatin1Char('0'));
            ajustaTamano(e);
        }
    }
    for (int i = 1; i <= 12; ++i)
        h.lblLinEsp[i].opaca = !impresaEnPestana(h.lblLinEsp[i].tag, tab);
    ColocaLineaEspecial(h, 10);
    ColocaLineaEspecial(h, 11);
    ColocaLineaEspecial(h, 12);
}

QString DimeTextoMuestra(const HojaLista& h, const QString& variable, const QDate& hoy)
{
    const QString v = variable.toUpper();
    const struct {
        const char* nombre;
        const char* tabla;
        const char* campo;
        bool contable;
    } anchos[] = { { "TXCT", "Cuenta", "TxCt", true }, { "TXBCO", "Cuenta", "Banco", true },
        { "DIRBCO", "Cuenta", "DirAge", true }, { "POBBCO", "Cuenta", "PobBco", true },
        { "DIREMP", "DatNif", "DN_Direc", false }, { "POBEMP", "DatNif", "DN_TxMuni", false },
        { "DIRNIF", "DatNif", "DN_Direc", false }, { "POBNIF", "DatNif", "DN_TxMuni", false },
        { "PROVINIF", "DatNif", "DN_TxProvi", false }, { "TXPAIS", "Paises", "TxPais", false } };
    if (v == QLatin1String("NDCTACTE"))
        return QString(10, QLatin1Char('X'));
    for (const auto& a : anchos)
        if (v == QLatin1String(a.nombre)) {
            const Base& b = a.contable ? Estado().ConexionDalVex : Estado().ConexionVelmor;
            return QString(TamanoCampo(b, QLatin1String(a.tabla), QLatin1String(a.campo)), QLatin1Char('X'));
        }
    if (v == QLatin1String("WTXEMPABRV1"))
        return Estado().TxAbr1EmpActiva;
    if (v == QLatin1String("WTXEMPABRV2"))
        return Estado().TxAbr2EmpActiva;
    if (v == QLatin1String("WTXEMP"))
        return Estado().TxEmpActiva;
    if (v == QLatin1String("WTXDIV"))
        return Constantes().TxMonedaBase;
    if (v == QLatin1String("FEEDI"))
        return QStringLiteral("34/56/78");
    if (v == QLatin1String("NDHOJA"))
        return QStringLiteral("%1").arg(h.Tab + 1, 4, 10, QLatin1Char('0'));
    if (v == QLatin1String("FECHAREMESA")) {
        QString anno = QString::number(hoy.year());
        if (anno.size() > 3)
            anno.insert(anno.size() - 3, QLatin1Char('.'));
        return QStringLiteral("%1").arg(hoy.day(), 2, 10, QLatin1Char('0')) + QStringLiteral(" de ")
            + DimeNombreMes(hoy.month()) + QStringLiteral(" de ") + anno;
    }
    if (v == QLatin1String("NDRBOS") || v == QLatin1String("NDDOCTOS"))
        return QStringLiteral("123");
    if (v == QLatin1String("TXPTS1") || v == QLatin1String("TXPTS2")) {
        const std::optional<int> n
            = VlrIniNdLetrasEnLin(h.QueListado, h.ModeloGrabar, v.endsWith(QLatin1Char('1')) ? 1 : 2, QStringLiteral("G"), 0);
        return QString(n.value_or(0), QLatin1Char('X'));
    }
    if (v == QLatin1String("WFEMINACTU"))
        return Constantes().FechaIniEjerActu;
    if (v == QLatin1String("DIAMOVTO"))
        return QStringLiteral("12/34/56");
    if (v == QLatin1String("VTOMOVTO"))
        return QStringLiteral("23/45/67");
    if (v == QLatin1String("TOTREMESA"))
        return QStringLiteral("123.456.789.012");
    if (v == QLatin1String("PTS"))
        return QStringLiteral("123.456.789");
    return v;
}

QString TxLinFrontera(const HojaLista& h)
{
    const auto cinco = [](int n) { return QStringLiteral("%1").arg(std::clamp(n, 0, 99999), 5, 10, QLatin1Char('0')); };
    return cinco(h.TopFrontera[0]) + cinco(h.TopFrontera[1]) + cinco(h.Flex1.alto) + h.TagRayas.left(1);
}

void CambiaRayas(HojaLista& h)
{
    if (h.TagRayas == QLatin1String("S")) {
        h.TagRayas = QStringLiteral("N");
        h.CaptionRayas = QStringLiteral("Poner Rayas");
    } else {
        h.TagRayas = QStringLiteral("S");
        h.CaptionRayas = QStringLiteral("Quitar Rayas");
    }
}

void PintaHojaLista(const HojaLista& h, LienzoTwips& l, const QString& modo)
{
    if (h.TagRayas == QLatin1String("N"))
        return;
    const int y2 = h.TopFrontera[0];
    const int y3 = y2 + h.Flex1.alto;
    const bool pantalla = modo == QLatin1String("V");
    const int k = (pantalla && h.Tab == 0) || (!pantalla && modo.endsWith(QLatin1Char('1'))) ? 11 : 10;
    const int y4 = h.TopFrontera[1] + h.DistLinEsp[k];
    const int y5 = y4 + h.lblLinEsp[k].height;
    const int y1 = y2 - 30;
    const int y6 = y5 + 30;
    QList<int> bordes;
    int x2 = 0;
    int x3 = 0;
    for (int c = 1; c < h.Flex1.Cols(); ++c) {
        const int ancho = h.Flex1.columnas.at(c).ancho;
        if (ancho <= 99)
            continue;
        const int izq = h.Flex1.IzqColumna(c);
        if (bordes.isEmpty())
            x2 = izq;
        bordes << izq;
        x3 = izq + ancho;
    }
    const int x1 = x2 - 30;
    const int x4 = x3 + 30;
    l.Linea(x1, y1, x4, y1);
    l.Linea(x2, y2, x3, y2);
    l.Linea(x2, y3, x3, y3);
    l.Linea(x2, y4, x3, y4);
    l.Linea(x2, y5, x3, y5);
    l.Linea(x1, y6, x4, y6);
    l.Linea(x1, y1, x1, y6);
    l.Linea(x2, y2, x2, y5);
    l.Linea(x3, y2, x3, y5);
    l.Linea(x4, y1, x4, y6);
    for (int x : bordes)
        l.Linea(x, y2, x, y5);
}

void ImprimeLabelLista(LienzoTwips& l, const EtiquetaHoja& e)
{
    EtiquetaTwips t;
    t.top = e.top;
    t.left = e.left;
    t.width = e.width;
    t.fuente = e.fuente;
    t.color = e.color;
    t.alineacion = e.alineacion;
    t.texto = e.caption;
    ImprimeEtiquetaAjustada(l, t);
}

namespace
{

// The row of an element from the sheet, over the row found (its Recno and logo kept).
void filaDeElemento(const HojaLista& h, const EtiquetaHoja& e, int cola, bool linea, FilaDefLista& f)
{
    const EtiquetaHoja& l0 = h.lblCam(0);
    const QString tag = e.tag;
    const QString zona = tag.mid(1, 1);
    f.QueListado = h.QueListado;
    f.QueModelo = h.ModeloGrabar;
    f.Cola = cola;
    f.ZonaCampo = zona;
    f.SeImprime = tag.mid(2, 2);
    f.NdDeci = tag.left(1).toInt();
    f.VarMem = tag.mid(4);
    const EtiquetaHoja* fuente = &e;
    if (cola == 0) {
        f.VarMem = QString();
        f.TxLin = TxLinFrontera(h);
        f.Top = h.DistLinEsp[0];
        f.Left = h.Flex1.left;
        f.Width = 0;
        f.Height = l0.height;
    } else if (linea) {
        const int n = cola - 950;
        f.TxLin = tag.mid(4).isEmpty() ? e.caption : QString();
        f.Top = h.DistLinEsp[n];
        f.Left = e.left;
        f.Width = e.width;
        f.Height = e.height;
    } else if (zona == QLatin1String("0")) {
        const int c = cola - 700;
        f.SeImprime = QStringLiteral("SS");
        f.TxLin = e.caption;
        f.Top = 0;
        f.Left = h.Flex1.IzqColumna(c);
        // The width read, not one grid line more on every save.
        f.Width = c < h.Flex1.Cols() ? h.Flex1.columnas.at(c).ancho : e.width;
        f.Height = l0.height;
        fuente = &l0;
    } else {
        const QString varMem = tag.mid(4);
        f.TxLin = varMem == QLatin1String("<") || varMem == QLatin1String(">") ? e.caption : QString();
        f.Top = e.top;
        f.Left = e.left;
        f.Width = e.width;
        f.Height = e.height;
    }
    // A grid column keeps its own tooltip; only its font is the grid's.
    f.ToolTip = (zona == QLatin1String("0") && cola != 0 ? e.toolTip : fuente->toolTip).left(100);
    f.Negrita = fuente->fuente.negrita;
    f.Cursiva = fuente->fuente.cursiva;
    f.Fuente = fuente->fuente.nombre;
    f.Tamano = int(std::lround(fuente->fuente.tamano));
    f.Tachado = fuente->fuente.tachado;
    f.Subrayado = fuente->fuente.subrayado;
    f.ForeColor = fuente->color;
}


bool mismaFila(const FilaDefLista& a, const FilaDefLista& b)
{
    const auto igual = [](const QVariant& x, const QVariant& y) {
        if (x.isNull() || y.isNull())
            return x.isNull() == y.isNull() || x.toString() == y.toString();
        return x.toString() == y.toString();
    };
    return a.QueListado == b.QueListado && a.QueModelo == b.QueModelo && a.Cola == b.Cola
        && igual(a.ZonaCampo, b.ZonaCampo) && igual(a.VarMem, b.VarMem) && igual(a.TxLin, b.TxLin)
        && igual(a.ToolTip, b.ToolTip) && igual(a.SeImprime, b.SeImprime) && igual(a.NdDeci, b.NdDeci)
        && igual(a.Top, b.Top) && igual(a.Left, b.Left) && igual(a.Width, b.Width) && igual(a.Height, b.Height)
        && a.Negrita.toBool() == b.Negrita.toBool() && a.Cursiva.toBool() == b.Cursiva.toBool()
        && igual(a.Fuente, b.Fuente) && igual(a.Tamano, b.Tamano) && a.Tachado.toBool() == b.Tachado.toBool()
        && a.Subrayado.toBool() == b.Subrayado.toBool() && igual(a.ForeColor, b.ForeColor);
}

} // namespace

bool GrabaModeloLista(HojaLista& h, bool listadoFijo)
{
    const bool copia = h.ModeloLeer != h.ModeloGrabar;
    if (copia
        && MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Generara o Modifica Listado <") + h.QueListado
                   + QStringLiteral("> Modelo <") + h.ModeloGrabar + QStringLiteral(">") + SaltosDeLinea(2)
                   + QStringLiteral("  tomando como base el Modelo <") + h.ModeloLeer + QStringLiteral(">?")
                   + SaltosDeLinea(4),
               vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Permido para Generar Nuevo Modelo de Listado"))
            != vbYes)
        return false;
    if (h.ModeloGrabar == QLatin1String("00") && listadoFijo)
        return true;

    const Base& b = Estado().BaseListaTbq;
    QStringList perdidos;
    {
        Transaccion t(b.sesion());
        QHash<int, FilaDefLista> leidas;
        QHash<int, FilaDefLista> destino;
        bool ok = t.activa() && LeeModelosParaGrabar(h.QueListado, h.ModeloLeer, h.ModeloGrabar, copia, leidas, destino);
        const auto graba = [&](const EtiquetaHoja& e, const EtiquetaHoja* cargada, int cola, bool linea, const QString& nombre) {
            if (!leidas.contains(cola)) {
                if (!copia && e.visible)
                    perdidos << QStringLiteral("Perdido campo ") + h.QueListado + QLatin1Char(' ') + h.ModeloLeer
                            + QLatin1Char(' ') + nombre;
                return true;
            }
            FilaDefLista f;
            if (destino.contains(cola))
                f = destino.value(cola);
            const FilaDefLista antes = f;
            filaDeElemento(h, e, cola, linea, f);
            if (h.Leida && cargada) {
                FilaDefLista comoLeida = antes;
                filaDeElemento(*h.Leida, *cargada, cola, linea, comoLeida);
                ConservaNoCambiado(f, comoLeida, destino.contains(cola) ? destino.value(cola) : leidas.value(cola));
            }
            if (f.Recno != 0) {
                // Listing and model keep the spelling of the stored row.
                f.QueListado = antes.QueListado;
                f.QueModelo = antes.QueModelo;
                if (mismaFila(f, antes))
                    return true;
            }
            return GrabaFilaDefLista(f);
        };
        for (int i = 0; ok && i <= 760; ++i)
            if (HojaLista::ExisteCam(i))
                ok = graba(h.lblCam(i), h.Leida ? &h.Leida->lblCam(i) : nullptr, i, false, QString::number(i));
        for (int n = 1; ok && n <= 12; ++n)
            ok = graba(h.lblLinEsp[n], h.Leida ? &h.Leida->lblLinEsp[n] : nullptr, 950 + n, true, QString::number(n));
        if (ok)
            ok = t.confirma();
        if (!ok) {
            t.deshace();
            MuestraErrorProducido();
            return false;
        }
    }
    for (const QString& p : perdidos)
        MuestraCaja(p, vbOKOnly, QString());
    h.Cambiado = false;
    h.Leida.reset();
    h.Leida = std::make_shared<const HojaLista>(h);
    return true;
}

bool AnulaModeloLista(const HojaLista& h)
{
    const int estilo = vbYesNo | vbQuestion | vbDefaultButton2;
    const QString nombre = QStringLiteral("<") + h.QueListado + QStringLiteral("> Modelo <") + h.ModeloLeer
        + QStringLiteral(">?");
    if (h.ModeloGrabar == QLatin1String("00")) {
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Imposible Anular Listado ") + nombre + SaltosDeLinea(4), estilo,
            QStringLiteral("Imposible Anular Definición del Modelo Base del Listado"));
        return false;
    }
    if (MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Desea Anular Listado ") + nombre + SaltosDeLinea(4), estilo,
            QStringLiteral("Permiso para Anular Definición del Listado"))
        != vbYes)
        return false;
    if (MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Tras la siguiente contestación,") + SaltosDeLinea(1)
                + QStringLiteral("NO PODRA RECUPERAR EL LISTADO") + SaltosDeLinea(9)
                + QStringLiteral("¿Realmente desea Anular el Listado ") + nombre + SaltosDeLinea(4),
            estilo, QStringLiteral("Permiso para Anular Definición de un Listado"))
        != vbYes)
        return false;
    int filas = 0;
    if (!BorraModelo(h.QueListado, h.ModeloGrabar, &filas)) {
        MuestraErrorProducido();
        return false;
    }
    return filas > 0;
}

} // namespace velmor

namespace velmor
{

namespace
{

FuenteTwips fuenteFila(const FilaDefLista& f)
{
    EtiquetaHoja e;
    ponFuente(f, e);
    return e.fuente;
}

qint32 colorFila(const FilaDefLista& f) { return esNumero(f.ForeColor) ? qint32(f.ForeColor.toLongLong()) : 0; }

int numeroFila(const QVariant& v)
{
    int n = 0;
    ponNumero(v, n);
    return n;
}

} // namespace

bool ImprimePruebaLista(HojaLista& h, LienzoTwips& l)
{
    const QString listado = h.QueListado;
    const QString modelo = h.ModeloGrabar;
    bool ok = false;
    const QList<FilaDefLista> filas = LeeModelo(listado, modelo, &ok);
    if (!ok)
        MuestraErrorProducido();
    if (filas.isEmpty()) {
        MuestraCaja(QStringLiteral("Sin definición Listado=") + listado + QStringLiteral(" Modelo=") + modelo,
            vbOKOnly | vbExclamation, QString());
        return false;
    }
    if (filas.first().Cola != 0) {
        MuestraCaja(SaltosDeLinea(5) + QStringLiteral("Definiciones Listado ") + listado + QStringLiteral(" Mod=") + modelo
                + QStringLiteral(",") + SaltosDeLinea(1) + QStringLiteral("sin Registro de Frontera. Avisar a Velmor.")
                + SaltosDeLinea(5) + QStringLiteral("FINALIZA ESTE FORMULARIO") + SaltosDeLinea(4),
            vbOKOnly | vbExclamation, QStringLiteral("Definición Formulario sin Frontera"));
        return false;
    }

    // The rows by kind.
    const FilaDefLista& frontera = filas.first();
    QList<const FilaDefLista*> cabecera, pie, columnas;
    const FilaDefLista* lineas[13] = {};
    qint32 logo = 0;
    for (qsizetype i = 1; i < filas.size(); ++i) {
        const FilaDefLista& f = filas.at(i);
        if (f.Cola >= 1 && f.Cola <= 699)
            (f.texto(f.ZonaCampo) == QLatin1String("C") ? cabecera : pie) << &f;
        else if (f.Cola >= 701 && f.Cola <= 949)
            columnas << &f;
        else if (f.Cola >= 951 && f.Cola <= 962)
            lineas[f.Cola - 950] = &f;
        else if (f.Cola == 999)
            logo = qint32(f.Recno);
    }
    const QString tx = frontera.texto(frontera.TxLin);
    const int topCabecera = tx.mid(0, 5).toInt();
    const int topPie = tx.mid(5, 5).toInt();
    const int altoCabecera = tx.mid(10, 5).toInt();
    const int separacion = numeroFila(frontera.Top);
    const FuenteTwips fuenteLineas = fuenteFila(frontera);
    const int altoLinea = MideTexto(fuenteLineas, QStringLiteral("X")).height();
    h.RecnoLogo = logo;

    int cursorY = 0; // below the last text printed
    const auto imprime = [&](const EtiquetaHoja& e) {
        ImprimeLabelLista(l, e);
        cursorY = e.top + MideTexto(e.fuente, QStringLiteral("X")).height();
    };
    const auto letra = [](const FilaDefLista& f, int pagina, bool nuloImprime) {
        if (f.SeImprime.isNull())
            return nuloImprime;
        const QString s = f.SeImprime.toString();
        return (pagina == 1 ? s.left(1) : s.right(1)) == QLatin1String("S");
    };
    const auto etiquetaPagina = [&](const FilaDefLista& f, int pagina) {
        if (!letra(f, pagina, true))
            return;
        const QString varMem = f.texto(f.VarMem);
        QString texto;
        if (varMem.isEmpty() || varMem == QLatin1String("<") || varMem == QLatin1String(">"))
            texto = f.texto(f.TxLin);
        else if (varMem.mid(1).compare(QLatin1String("NdHoja"), Qt::CaseInsensitive) == 0)
            texto = QStringLiteral("%1").arg(pagina, 4, 10, QLatin1Char('0'));
        else
            texto = DimeTextoMuestra(h, varMem.mid(1));
        l.PonFuente(fuenteFila(f));
        l.PonColor(colorFila(f));
        l.Texto(numeroFila(f.Left), numeroFila(f.Top), texto);
        cursorY = numeroFila(f.Top) + MideTexto(fuenteFila(f), QStringLiteral("X")).height();
    };
    const auto lineaEspecial = [&](const FilaDefLista& f, int y, int pagina) {
        EtiquetaHoja e;
        e.top = y;
        e.left = numeroFila(f.Left);
        e.fuente = fuenteFila(f);
        e.color = colorFila(f);
        e.caption = f.texto(f.TxLin);
        // Sized to its text as the device measures it.
        l.PonFuente(e.fuente);
        e.width = l.AnchoTexto(e.caption);
        e.alineacion = Alineacion::Izquierda;
        if (letra(f, pagina, false))
            imprime(e);
    };
    const auto alineacionColumna = [](const QString& t) {
        const QChar c = caracter(t, 1);
        return c == u'<' ? Alineacion::Izquierda : c == u'>' ? Alineacion::Derecha : Alineacion::Centro;
    };

    for (int pagina = 1; pagina <= 2; ++pagina) {
        if (pagina == 2)
            l.NuevaPagina();
        RecnoLogo() = logo;
        PintaLogoModelo(l, 0);
        for (const FilaDefLista* f : cabecera)
            etiquetaPagina(*f, pagina);
        l.PonColor(0);
        PintaHojaLista(h, l, pagina == 1 ? QStringLiteral("P1") : QStringLiteral("P2"));
        if (columnas.isEmpty())
            continue;
        for (const FilaDefLista* c : columnas) {
            EtiquetaHoja e;
            e.top = topCabecera;
            e.left = numeroFila(c->Left);
            e.width = numeroFila(c->Width);
            e.fuente = fuenteFila(*c);
            e.color = colorFila(*c);
            e.caption = c->texto(c->TxLin).mid(2);
            e.alineacion = alineacionColumna(c->texto(c->TxLin));
            imprime(e);
        }
        int yLinea = 0;
        if (pagina == 1)
            yLinea = topCabecera + altoCabecera + separacion - altoLinea;
        else {
            if (lineas[12])
                lineaEspecial(*lineas[12], topCabecera + altoCabecera + numeroFila(lineas[12]->Top), pagina);
            yLinea = cursorY;
        }
        for (;;) {
            if (yLinea + altoCabecera + separacion + altoLinea > topPie) {
                if (const FilaDefLista* f = lineas[pagina == 1 ? 11 : 10])
                    lineaEspecial(*f, topPie + numeroFila(f->Top), pagina);
                for (const FilaDefLista* f : pie)
                    etiquetaPagina(*f, pagina);
                break;
            }
            yLinea += altoLinea;
            for (const FilaDefLista* c : columnas) {
                EtiquetaHoja e;
                e.top = yLinea;
                e.left = numeroFila(c->Left);
                e.width = numeroFila(c->Width);
                e.fuente = fuenteLineas;
                e.color = colorFila(frontera);
                e.caption = c->texto(c->VarMem);
                e.alineacion = alineacionColumna(c->texto(c->TxLin));
                imprime(e);
            }
        }
    }
    return true;
}

} // namespace velmor

namespace velmor
{

namespace
{

bool esCargada(const HojaLista& h, int i, QChar zona)
{
    const EtiquetaHoja& e = h.lblCam(i);
    return e.cargada && caracter(e.tag, 1) == zona;
}

QString miles(int n)
{
    QString s = QString::number(qAbs(n));
    for (int i = s.size() - 3; i > 0; i -= 3)
        s.insert(i, QLatin1Char('.'));
    return n < 0 ? QLatin1Char('-') + s : s;
}

void mensajeZona(const QString& procedimiento)
{
    MuestraCaja(SaltosDeLinea(5) + QStringLiteral("Error en el parametro pasado a '") + procedimiento
            + QStringLiteral("'") + SaltosDeLinea(2) + QStringLiteral("Letras Identificativas Desconocidas"),
        vbOKOnly | vbCritical, QStringLiteral("Error parametro a Procedimiento ") + procedimiento);
}

} // namespace

bool MueveElemento(HojaLista& h, int el, int nl, int nt, bool sobre)
{
    const int m = sobre ? 150 : 25;
    const int gb = h.Flex1.top + h.Flex1.alto;
    EtiquetaHoja& l0 = h.lblCam(0);
    const int fb = l0.top + l0.height;
    const EtiquetaHoja& l12 = h.lblLinEsp[12];
    const int sb = l12.top + l12.height;
    const int ph = h.AltoHoja;
    const int pw = h.AnchoHoja;

    if (el == kFronteraCabecera || el == kFronteraPie) {
        if (sobre)
            return false;
        const bool cabecera = el == kFronteraCabecera;
        const int d = nt - h.lblFrontera[cabecera ? 0 : 1];
        for (int i = 1; i <= 200; ++i) {
            const EtiquetaHoja& e = h.lblCam(i);
            if (cabecera && esCargada(h, i, u'C')
                && (e.top + d < 25 || e.top + d + e.height + h.Flex1.alto > h.TopFrontera[1]))
                return false;
            if (!cabecera && esCargada(h, i, u'P')
                && (e.top + d + e.height > ph - 25 || e.top + d - h.Flex1.alto < h.TopFrontera[0] + 25))
                return false;
        }
        if (cabecera) {
            h.lblFrontera[0] = h.TopFrontera[0] = nt;
            DesplazaCabecera(h, d);
        } else {
            h.lblFrontera[1] = h.TopFrontera[1] = nt;
            DesplazaPie(h, d);
        }
        return true;
    }
    if (el == kFlex) {
        bool movido = false;
        if (!sobre && nl + h.Flex1.width < pw - 25) {
            h.Flex1.left = nl;
            h.Flex1.top = h.TopFrontera[0];
            h.Cambiado = movido = true;
        }
        if (pw - h.Flex1.left - 100 > h.Flex1.width)
            h.Flex1.width = pw - h.Flex1.left - 100;
        return movido;
    }
    if (el == 0) {
        bool movido = false;
        if (nt > gb + m && (h.Tab == 0 || nt > sb + m)) {
            l0.left = 0;
            l0.top = nt;
            h.DistLinEsp[0] = nt - (h.Tab == 0 ? gb : sb);
            h.Cambiado = movido = true;
        }
        if (movido || sobre)
            ColocaLineaEspecial(h, 0);
        return movido;
    }
    if (el >= 951 && el <= 962) {
        const int n = el - 950;
        EtiquetaHoja& e = h.lblLinEsp[n];
        const int alto = e.height;
        bool ok = false;
        int base = 0;
        if (n == 10 || n == 11) {
            ok = nt > h.TopFrontera[1] + m && nt + alto < ph - m;
            base = h.TopFrontera[1];
        } else if (n == 12) {
            ok = nt > h.TopFrontera[0] + m;
            base = gb;
        } else {
            base = n == 1 ? fb : h.lblLinEsp[n - 1].top + h.lblLinEsp[n - 1].height;
            ok = sobre ? nt >= base + 150 : nt + alto >= base + 25;
        }
        if (!ok)
            return false;
        e.left = nl;
        e.top = nt;
        h.DistLinEsp[n] = nt - base;
        if (n == 12)
            l0.top = nt + alto + h.DistLinEsp[0];
        ColocaLineaEspecial(h, n);
        h.Cambiado = true;
        return true;
    }
    if (!HojaLista::ExisteCam(el))
        return false;
    EtiquetaHoja& e = h.lblCam(el);
    const QChar zona = caracter(e.tag, 1);
    bool ok = false;
    if (zona == u'C')
        ok = sobre ? nt + e.height < h.lblFrontera[0] - 150 : nt < h.lblFrontera[0] - 25;
    else if (zona == u'P')
        ok = nt > h.lblFrontera[1] + m && nt + e.height < ph - m;
    else {
        MuestraCaja(SaltosDeLinea(5) + QStringLiteral("Intenta mover el campo 'lblCam(") + QString::number(el)
                + QStringLiteral(")' que en el") + SaltosDeLinea(1)
                + QStringLiteral("momento de confeccionar el programa no puedo") + SaltosDeLinea(1)
                + QStringLiteral("determinar la accion a realizar.") + SaltosDeLinea(2)
                + QStringLiteral("Anulo el movimiento, y rogamos nos lo comunique") + SaltosDeLinea(4),
            vbOKOnly | vbInformation, QStringLiteral("Movimiento de Campo no previsto"));
        return false;
    }
    if (!ok)
        return false;
    e.left = nl;
    e.top = nt;
    h.Cambiado = true;
    return true;
}

QStringList TextosMicroAjuste(const HojaLista& h, int etiqueta)
{
    const EtiquetaHoja& e = h.lblCam(etiqueta);
    const QString inicio = e.caption.left(15);
    QStringList r;
    for (int i = 1; i <= 30; ++i) {
        const int grupo = (i - 1) / 5; // 0..5
        const int paso = 15 * ((i - 1) % 5 + 1);
        const int base = grupo < 2 ? e.top : grupo < 4 ? e.left : e.left + e.width;
        const QString dir = grupo < 2 ? QStringLiteral(" --> Arriba: ")
            : grupo < 4               ? QStringLiteral(" --> Izquierda: ")
                                      : QStringLiteral(" --> Derecha: ");
        const bool resta = grupo % 2 == 0;
        r << inicio + dir + QString::number(base) + (resta ? QStringLiteral("-") : QStringLiteral("+"))
                + QString::number(paso) + QStringLiteral("=") + QString::number(resta ? base - paso : base + paso);
    }
    return r;
}

void MicroAjuste(HojaLista& h, int etiqueta, int i)
{
    if (i < 1 || i > 30)
        return;
    EtiquetaHoja& e = h.lblCam(etiqueta);
    const int grupo = (i - 1) / 5;
    const int paso = 15 * ((i - 1) % 5 + 1) * (grupo % 2 == 0 ? -1 : 1);
    if (grupo < 2)
        e.top += paso;
    else
        e.left += paso;
    h.Cambiado = true;
}

void CambiaImpresion(HojaLista& h, int el)
{
    if (el >= 951 && el <= 962) {
        EtiquetaHoja& e = h.lblLinEsp[el - 950];
        const bool impresa = e.tag.mid(2, 1) == QLatin1String("S") || e.tag.mid(3, 1) == QLatin1String("S");
        e.tag = e.tag.left(2) + (impresa ? QStringLiteral("NN") : QStringLiteral("SS")) + e.tag.mid(4);
        e.opaca = !impresaEnPestana(e.tag, h.Tab);
    } else if (HojaLista::ExisteCam(el)) {
        EtiquetaHoja& e = h.lblCam(el);
        const int p = 2 + h.Tab;
        if (e.tag.size() <= p)
            return;
        e.tag[p] = e.tag.at(p) == u'S' ? u'N' : u'S';
        e.opaca = !impresaEnPestana(e.tag, h.Tab);
    }
    h.Cambiado = true;
}

void AlineaEtiqueta(HojaLista& h, int etiqueta, QChar signo)
{
    EtiquetaHoja& e = h.lblCam(etiqueta);
    e.tag = e.tag.left(4) + signo + e.tag.mid(5);
    e.alineacion = alineacionDe(signo);
    h.Cambiado = true;
}

QStringList TextosMicroFlex(const HojaLista& h, int c)
{
    const ColumnaHoja& col = h.Flex1.columnas.at(c);
    const int w = col.ancho;
    const QString inicio = col.titulo.toUpper().left(15) + QStringLiteral(" --> Ancho = ") + miles(w);
    QStringList r;
    for (int i = 1; i <= 13; ++i) {
        if (i < 7)
            r << inicio + QStringLiteral(" - ") + QString::number(15 * i) + QStringLiteral(" = ") + miles(w - 15 * i);
        else if (i == 7)
            r << inicio;
        else
            r << inicio + QStringLiteral(" + ") + QString::number(15 * (i - 7)) + QStringLiteral(" = ")
                    + miles(w + 15 * (i - 7));
    }
    return r;
}

void MicroFlex(HojaLista& h, int c, int i)
{
    int& w = h.Flex1.columnas[c].ancho;
    const int nuevo = i < 7 ? w - 15 * i : w + 15 * (i - 7);
    // The grid takes no negative width.
    w = std::max(0, nuevo);
    h.Cambiado = true;
}

void AlineaColumna(HojaLista& h, int c, QChar signo)
{
    EtiquetaHoja& e = h.lblCam(700 + c);
    e.caption = e.caption.left(1) + signo + e.caption.mid(2);
    h.Flex1.columnas[c].alineacion = signo == u'<' ? Alineacion::Izquierda
        : signo == u'>'                           ? Alineacion::Derecha
                                                  : Alineacion::Centro;
    h.Cambiado = true;
}

void CambiaSumaColumna(HojaLista& h, int c)
{
    EtiquetaHoja& e = h.lblCam(700 + c);
    const QString suma = e.caption.startsWith(QLatin1Char('S')) ? QStringLiteral("N") : QStringLiteral("S");
    e.caption = suma + e.caption.mid(1);
    h.Cambiado = true;
}

void DecimalesColumna(HojaLista& h, int c, int decimales)
{
    EtiquetaHoja& e = h.lblCam(700 + c);
    e.tag = QString::number(decimales) + e.tag.mid(1);
    h.Cambiado = true;
}

bool NormalizaColumnas(HojaLista& h)
{
    FlexHoja& g = h.Flex1;
    bool cambio = false;
    for (int c = 1; c < g.Cols(); ++c) {
        int& w = g.columnas[c].ancho;
        if (w < 100)
            w = 90;
        else if (w > 9999)
            w = 9999;
        if (!HojaLista::ExisteCam(700 + c))
            continue;
        EtiquetaHoja& e = h.lblCam(700 + c);
        if (e.width != w) {
            e.width = w;
            cambio = true;
        }
        if (e.left != g.IzqColumna(c)) {
            e.left = g.IzqColumna(c);
            cambio = true;
        }
    }
    g.width = 0;
    for (int c = 1; c < g.Cols(); ++c)
        g.width += g.columnas.at(c).ancho;
    if (h.AnchoHoja - g.left - 100 > g.width)
        g.width = h.AnchoHoja - g.left - 100;
    if (cambio)
        h.Cambiado = true;
    return cambio;
}

bool FuenteDeElemento(const HojaLista& h, const QString& zona, int n, FuenteTwips& fuente, qint32& color)
{
    const QString z = zona.toUpper();
    const EtiquetaHoja* e = nullptr;
    if ((z == QLatin1String("CAMPOCABPIE") || z == QLatin1String("CABDEFLEX")) && HojaLista::ExisteCam(n))
        e = &h.lblCam(n);
    else if (z == QLatin1String("LINDEFLEX"))
        e = &h.lblCam(0);
    else if (z == QLatin1String("LINESP") && n >= 951 && n <= 962)
        e = &h.lblLinEsp[n - 950];
    if (!e) {
        mensajeZona(QStringLiteral("CambiarFuente"));
        return false;
    }
    fuente = e->fuente;
    color = e->color;
    return true;
}

void AplicaFuente(HojaLista& h, const QString& zona, int n, const FuenteTwips& fuente, qint32 color)
{
    const QString z = zona.toUpper();
    h.Cambiado = true;
    if (z == QLatin1String("CAMPOCABPIE")) {
        EtiquetaHoja& e = h.lblCam(n);
        e.fuente = fuente;
        e.color = color;
        ajustaTamano(e);
    } else if (z == QLatin1String("CABDEFLEX")) {
        EtiquetaHoja& e = h.lblCam(n);
        e.fuente = fuente;
        e.color = color;
        FlexHoja& g = h.Flex1;
        const int c = n - 700;
        if (c >= 1 && c < g.Cols()) {
            g.columnas[c].fuente = fuente;
            g.columnas[c].color = color;
        }
        // The title row as tall as its tallest title, the first line at its distance.
        const int hueco = h.lblCam(0).top - g.top - g.alto;
        int alto = 240;
        for (int i = 1; i < g.Cols(); ++i)
            alto = std::max(alto, MideTexto(g.columnas.at(i).fuente, g.columnas.at(i).titulo).height());
        g.alto = alto;
        h.lblCam(0).top = g.top + g.alto + hueco;
    } else if (z == QLatin1String("LINDEFLEX")) {
        EtiquetaHoja& e = h.lblCam(0);
        e.fuente = fuente;
        e.color = color;
        e.height = MideTexto(fuente, e.caption).height();
        e.left = 0;
        e.width = h.AnchoHoja;
    } else if (z == QLatin1String("LINESP")) {
        EtiquetaHoja& e = h.lblLinEsp[n - 950];
        e.fuente = fuente;
        e.color = color;
        e.autoSize = true;
        ajustaTamano(e);
    }
}

bool TextoDeElemento(const HojaLista& h, const QString& zona, int n, QString& texto)
{
    const QString z = zona.toUpper();
    if (z == QLatin1String("CAMPOCABPIE") && HojaLista::ExisteCam(n))
        texto = h.lblCam(n).caption;
    else if (z == QLatin1String("CABDEFLEX") && HojaLista::ExisteCam(n))
        texto = h.lblCam(n).caption.mid(2);
    else if (z == QLatin1String("LINESP") && n >= 951 && n <= 962)
        texto = h.lblLinEsp[n - 950].caption;
    else {
        mensajeZona(QStringLiteral("CambiarTexto"));
        return false;
    }
    return true;
}

void AplicaTexto(HojaLista& h, int n, const QString& texto)
{
    if (n >= 1 && n <= 699 && HojaLista::ExisteCam(n)) {
        EtiquetaHoja& e = h.lblCam(n);
        e.caption = texto.left(kLargoTxLin);
        ajustaTamano(e);
    } else if (n >= 701 && n <= 949 && HojaLista::ExisteCam(n)) {
        // Two setting characters before the title, within the stored text.
        EtiquetaHoja& e = h.lblCam(n);
        e.caption = e.caption.left(2) + texto.left(kLargoTxLin - 2);
        if (n - 700 < h.Flex1.Cols())
            h.Flex1.columnas[n - 700].titulo = texto.left(kLargoTxLin - 2);
    } else if (n >= 951 && n <= 962) {
        EtiquetaHoja& e = h.lblLinEsp[n - 950];
        e.caption = texto.left(kLargoTxLin);
        ajustaTamano(e);
    } else
        return;
    h.Cambiado = true;
}

} // namespace velmor
