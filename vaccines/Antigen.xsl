<?xml version="1.0"?>
<!-- Writes one antigen's standard series of the CDC's CDSi supporting data as
     a C++ initializer of vaccines::Antigen (vaccines/Tables.h). Risk and
     evaluation-only series are left out: they need a medical history the
     records do not keep. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text"/>

<xsl:template name="s">
  <xsl:param name="v"/>
  <xsl:text>"</xsl:text><xsl:value-of select="normalize-space(translate($v, '&quot;\', ''))"/><xsl:text>"</xsl:text>
</xsl:template>

<xsl:template name="n">
  <xsl:param name="v"/>
  <xsl:choose>
    <xsl:when test="string(number($v)) != 'NaN'"><xsl:value-of select="number($v)"/></xsl:when>
    <xsl:otherwise>0</xsl:otherwise>
  </xsl:choose>
</xsl:template>

<xsl:template match="/antigenSupportingData">
  <xsl:text>{</xsl:text>
  <xsl:call-template name="s"><xsl:with-param name="v" select="series[1]/targetDisease"/></xsl:call-template>
  <xsl:text>, </xsl:text>
  <xsl:call-template name="s"><xsl:with-param name="v" select="immunity/dateOfBirth/immunityBirthDate"/></xsl:call-template>
  <xsl:text>, {&#10;</xsl:text>
  <xsl:apply-templates select="series[seriesType = 'Standard']"/>
  <xsl:text>}},&#10;</xsl:text>
</xsl:template>

<xsl:template match="series">
  <xsl:text> {</xsl:text>
  <xsl:for-each select="seriesName | vaccineGroup">
    <xsl:call-template name="s"><xsl:with-param name="v" select="."/></xsl:call-template><xsl:text>, </xsl:text>
  </xsl:for-each>
  <xsl:text>"</xsl:text>
  <xsl:for-each select="requiredGender"><xsl:value-of select="normalize-space(.)"/><xsl:text>;</xsl:text></xsl:for-each>
  <xsl:text>", </xsl:text>
  <xsl:value-of select="selectSeries/defaultSeries = 'Yes'"/><xsl:text>, </xsl:text>
  <xsl:value-of select="selectSeries/productPath = 'Yes'"/><xsl:text>, </xsl:text>
  <xsl:call-template name="n"><xsl:with-param name="v" select="selectSeries/seriesGroup"/></xsl:call-template><xsl:text>, </xsl:text>
  <xsl:call-template name="n"><xsl:with-param name="v" select="selectSeries/seriesPreference"/></xsl:call-template><xsl:text>, </xsl:text>
  <xsl:for-each select="selectSeries/minAgeToStart | selectSeries/maxAgeToStart">
    <xsl:call-template name="s"><xsl:with-param name="v" select="."/></xsl:call-template><xsl:text>, </xsl:text>
  </xsl:for-each>
  <xsl:text>{&#10;</xsl:text>
  <xsl:apply-templates select="seriesDose"/>
  <xsl:text> }},&#10;</xsl:text>
</xsl:template>

<xsl:template match="seriesDose">
  <xsl:text>  {{</xsl:text>
  <xsl:for-each select="age">
    <xsl:text>{</xsl:text>
    <xsl:for-each select="absMinAge | minAge | earliestRecAge | latestRecAge | maxAge | effectiveDate | cessationDate">
      <xsl:call-template name="s"><xsl:with-param name="v" select="."/></xsl:call-template><xsl:text>, </xsl:text>
    </xsl:for-each>
    <xsl:text>}, </xsl:text>
  </xsl:for-each>
  <xsl:text>}, {</xsl:text>
  <xsl:for-each select="interval[fromPrevious != '' or fromTargetDose != '' or fromMostRecent != '']">
    <xsl:text>{</xsl:text>
    <xsl:value-of select="fromPrevious = 'Y'"/><xsl:text>, </xsl:text>
    <xsl:call-template name="n"><xsl:with-param name="v" select="fromTargetDose"/></xsl:call-template><xsl:text>, </xsl:text>
    <xsl:for-each select="fromMostRecent | absMinInt | minInt | earliestRecInt | latestRecInt">
      <xsl:call-template name="s"><xsl:with-param name="v" select="."/></xsl:call-template><xsl:text>, </xsl:text>
    </xsl:for-each>
    <xsl:value-of select="intervalPriority = 'override'"/><xsl:text>, </xsl:text>
    <xsl:call-template name="s"><xsl:with-param name="v" select="effectiveDate"/></xsl:call-template><xsl:text>, </xsl:text>
    <xsl:call-template name="s"><xsl:with-param name="v" select="cessationDate"/></xsl:call-template>
    <xsl:text>}, </xsl:text>
  </xsl:for-each>
  <xsl:text>}, {</xsl:text>
  <xsl:for-each select="allowableInterval[fromPrevious != '' or fromTargetDose != '']">
    <xsl:text>{</xsl:text>
    <xsl:value-of select="fromPrevious = 'Y'"/><xsl:text>, </xsl:text>
    <xsl:call-template name="n"><xsl:with-param name="v" select="fromTargetDose"/></xsl:call-template><xsl:text>, "", </xsl:text>
    <xsl:call-template name="s"><xsl:with-param name="v" select="absMinInt"/></xsl:call-template>
    <xsl:text>, "", "", "", false, </xsl:text>
    <xsl:call-template name="s"><xsl:with-param name="v" select="effectiveDate"/></xsl:call-template><xsl:text>, </xsl:text>
    <xsl:call-template name="s"><xsl:with-param name="v" select="cessationDate"/></xsl:call-template>
    <xsl:text>}, </xsl:text>
  </xsl:for-each>
  <xsl:text>},&#10;   {</xsl:text>
  <xsl:apply-templates select="preferableVaccine[cvx != '']"/>
  <xsl:text>}, {</xsl:text>
  <xsl:apply-templates select="allowableVaccine[cvx != '']"/>
  <xsl:text>}, {</xsl:text>
  <xsl:apply-templates select="inadvertentVaccine[cvx != '']"/>
  <xsl:text>},&#10;   {</xsl:text>
  <xsl:apply-templates select="conditionalSkip[context != '']"/>
  <xsl:text>}, </xsl:text>
  <xsl:value-of select="recurringDose = 'Yes'"/>
  <xsl:text>},&#10;</xsl:text>
</xsl:template>

<xsl:template match="preferableVaccine | allowableVaccine | inadvertentVaccine">
  <xsl:text>{</xsl:text>
  <xsl:call-template name="n"><xsl:with-param name="v" select="cvx"/></xsl:call-template><xsl:text>, </xsl:text>
  <xsl:call-template name="s"><xsl:with-param name="v" select="beginAge"/></xsl:call-template><xsl:text>, </xsl:text>
  <xsl:call-template name="s"><xsl:with-param name="v" select="endAge"/></xsl:call-template><xsl:text>, </xsl:text>
  <xsl:value-of select="forecastVaccineType = 'Y'"/>
  <xsl:text>}, </xsl:text>
</xsl:template>

<xsl:template match="conditionalSkip">
  <xsl:text>{</xsl:text>
  <xsl:call-template name="s"><xsl:with-param name="v" select="context"/></xsl:call-template><xsl:text>, </xsl:text>
  <xsl:value-of select="setLogic = 'OR'"/><xsl:text>, {</xsl:text>
  <xsl:for-each select="set">
    <xsl:text>{</xsl:text>
    <xsl:value-of select="conditionLogic = 'OR'"/><xsl:text>, </xsl:text>
    <xsl:call-template name="s"><xsl:with-param name="v" select="effectiveDate"/></xsl:call-template><xsl:text>, </xsl:text>
    <xsl:call-template name="s"><xsl:with-param name="v" select="cessationDate"/></xsl:call-template><xsl:text>, {</xsl:text>
    <xsl:for-each select="condition">
      <xsl:text>{</xsl:text>
      <xsl:for-each select="conditionType | startDate | endDate | beginAge | endAge | interval">
        <xsl:call-template name="s"><xsl:with-param name="v" select="."/></xsl:call-template><xsl:text>, </xsl:text>
      </xsl:for-each>
      <xsl:call-template name="n"><xsl:with-param name="v" select="doseCount"/></xsl:call-template><xsl:text>, </xsl:text>
      <xsl:for-each select="doseType | doseCountLogic | vaccineTypes | seriesGroups">
        <xsl:call-template name="s"><xsl:with-param name="v" select="."/></xsl:call-template><xsl:text>, </xsl:text>
      </xsl:for-each>
      <xsl:text>}, </xsl:text>
    </xsl:for-each>
    <xsl:text>}}, </xsl:text>
  </xsl:for-each>
  <xsl:text>}}, </xsl:text>
</xsl:template>
</xsl:stylesheet>
