<?xml version="1.0"?>
<!-- Writes the CDC's CDSi schedule supporting data (live virus conflicts,
     vaccine groups and the CVX codes with their short names and antigens) as
     C++ initializers of vaccines::Schedule (vaccines/Tables.h). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text"/>

<xsl:template name="s">
  <xsl:param name="v"/>
  <xsl:text>"</xsl:text><xsl:value-of select="normalize-space(translate($v, '&quot;\', ''))"/><xsl:text>"</xsl:text>
</xsl:template>

<xsl:template match="/scheduleSupportingData">
  <xsl:text>{&#10;</xsl:text>
  <xsl:for-each select="liveVirusConflicts/liveVirusConflict">
    <xsl:text> {</xsl:text>
    <xsl:value-of select="number(previous/cvx)"/><xsl:text>, </xsl:text>
    <xsl:value-of select="number(current/cvx)"/><xsl:text>, </xsl:text>
    <xsl:for-each select="conflictBeginInterval | minConflictEndInterval | conflictEndInterval">
      <xsl:call-template name="s"><xsl:with-param name="v" select="."/></xsl:call-template><xsl:text>, </xsl:text>
    </xsl:for-each>
    <xsl:text>},&#10;</xsl:text>
  </xsl:for-each>
  <xsl:text>}, {&#10;</xsl:text>
  <xsl:for-each select="vaccineGroups/vaccineGroup">
    <xsl:variable name="name" select="name"/>
    <xsl:text> {</xsl:text>
    <xsl:call-template name="s"><xsl:with-param name="v" select="name"/></xsl:call-template><xsl:text>, </xsl:text>
    <xsl:value-of select="administerFullVaccineGroup = 'Yes'"/><xsl:text>, {</xsl:text>
    <xsl:for-each select="/scheduleSupportingData/vaccineGroupToAntigenMap/vaccineGroupMap[name = $name]/antigen">
      <xsl:call-template name="s"><xsl:with-param name="v" select="."/></xsl:call-template><xsl:text>, </xsl:text>
    </xsl:for-each>
    <xsl:text>}},&#10;</xsl:text>
  </xsl:for-each>
  <xsl:text>}, {&#10;</xsl:text>
  <xsl:for-each select="cvxToAntigenMap/cvxMap">
    <xsl:text> {</xsl:text>
    <xsl:value-of select="number(cvx)"/><xsl:text>, </xsl:text>
    <xsl:call-template name="s"><xsl:with-param name="v" select="shortDescription"/></xsl:call-template><xsl:text>, {</xsl:text>
    <xsl:for-each select="association">
      <xsl:text>{</xsl:text>
      <xsl:for-each select="antigen | associationBeginAge | associationEndAge">
        <xsl:call-template name="s"><xsl:with-param name="v" select="."/></xsl:call-template><xsl:text>, </xsl:text>
      </xsl:for-each>
      <xsl:text>}, </xsl:text>
    </xsl:for-each>
    <xsl:text>}},&#10;</xsl:text>
  </xsl:for-each>
  <xsl:text>}&#10;</xsl:text>
</xsl:template>
</xsl:stylesheet>
